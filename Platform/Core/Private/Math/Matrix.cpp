/*
 * Reads axes, takes determinants, inverts, and extracts Euler angles and text from a 4x4 matrix
 * whose axes are its first three rows. Determinant and InverseFast both rest on signed 3x3 minors,
 * so an inverse costs sixteen of them on top of the determinant. Inverse filters out zero-scale
 * and singular input before it hands over to InverseFast, which asserts on a singular matrix
 * instead of answering.
 */
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogUnrealMath, Log, All);

namespace
{
    // The 3x3 determinant of the rows and columns that remain without Row and Col.
    double Minor(const double (&M)[4][4], int32 Row, int32 Col)
    {
        double Sub[3][3];
        for (int32 R = 0, SR = 0; R < 4; ++R)
        {
            if (R == Row)
            {
                continue;
            }
            for (int32 C = 0, SC = 0; C < 4; ++C)
            {
                if (C == Col)
                {
                    continue;
                }
                Sub[SR][SC++] = M[R][C];
            }
            // Moves on only for a kept row, so Sub stays packed: with Row 1, source rows 0, 2 and
            // 3 land in 0, 1 and 2.
            ++SR;
        }
        return Sub[0][0] * (Sub[1][1] * Sub[2][2] - Sub[1][2] * Sub[2][1]) -
               Sub[0][1] * (Sub[1][0] * Sub[2][2] - Sub[1][2] * Sub[2][0]) +
               Sub[0][2] * (Sub[1][0] * Sub[2][1] - Sub[1][1] * Sub[2][0]);
    }

    // Signs alternate like a chessboard: (0, 1) has an odd sum and is negated, (1, 1) is not.
    double Cofactor(const double (&M)[4][4], int32 Row, int32 Col)
    {
        const double Sign = ((Row + Col) & 1) ? -1.0 : 1.0;
        return Sign * Minor(M, Row, Col);
    }
} // namespace

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
    switch (Axis)
    {
    case EAxis::X:
        return FVector(M[0][0], M[0][1], M[0][2]);
    case EAxis::Y:
        return FVector(M[1][0], M[1][1], M[1][2]);
    case EAxis::Z:
        return FVector(M[2][0], M[2][1], M[2][2]);
    default:
        UE_LOG(LogUnrealMath, Warning, TEXT("FMatrix::GetScaledAxis: %d is not an axis; answering a zero vector"),
               int32(Axis));
        return FVector::ZeroVector;
    }
}

// Expands along row 0 through all four columns, so it also holds for a matrix whose last column is
// not 0, 0, 0, 1.
double FMatrix::Determinant() const
{
    double Result = 0.0;
    for (int32 Col = 0; Col < 4; ++Col)
    {
        Result += M[0][Col] * Cofactor(M, 0, Col);
    }
    return Result;
}

FMatrix FMatrix::InverseFast() const
{
    const double Det = Determinant();
    checkf(Det != 0.0 && FMath::IsFinite(Det), TEXT("InverseFast of a singular matrix"));
    const double InvDet = 1.0 / Det;
    FMatrix Result(ForceInit);
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Col = 0; Col < 4; ++Col)
        {
            // The inverse is the transposed cofactor matrix over the determinant.
            Result.M[Row][Col] = Cofactor(M, Col, Row) * InvDet;
        }
    }
    return Result;
}

FMatrix FMatrix::Inverse() const
{
    // A zero-scale matrix inverts to zero, which scales away whatever it is applied to.
    if (GetScaledAxis(EAxis::X).IsNearlyZero(UE_SMALL_NUMBER) &&
        GetScaledAxis(EAxis::Y).IsNearlyZero(UE_SMALL_NUMBER) && GetScaledAxis(EAxis::Z).IsNearlyZero(UE_SMALL_NUMBER))
    {
        return FMatrix(ForceInit);
    }
    const double Det = Determinant();
    // One flattened axis is enough to land here, while the test above needs three. The comparison
    // with zero is exact, so a tiny but finite determinant still goes on to be inverted.
    if (Det == 0.0 || !FMath::IsFinite(Det))
    {
        UE_LOG(LogUnrealMath, Warning, TEXT("FMatrix::Inverse of a singular matrix; answering the identity"));
        return Identity;
    }
    return InverseFast();
}

// Pitch and yaw come from the X axis alone: (0, 1, 0) gives yaw atan2(1, 0) = 90 and pitch 0. Roll
// has to wait for those two.
FRotator FMatrix::Rotator() const
{
    const FVector XAxis = GetScaledAxis(EAxis::X);
    const FVector YAxis = GetScaledAxis(EAxis::Y);
    const FVector ZAxis = GetScaledAxis(EAxis::Z);

    FRotator Result(
        FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y)))),
        FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X)), 0.0);
    // Roll is how far the actual Y axis is turned from the Y axis of the roll-free rotator.
    const FVector SYAxis = FRotationMatrix(Result).GetScaledAxis(EAxis::Y);
    Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis));
    return Result;
}

FString FMatrix::ToString() const
{
    FString Output;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        Output += FString::Printf(TEXT("[%g %g %g %g] "), M[Row][0], M[Row][1], M[Row][2], M[Row][3]);
    }
    return Output;
}
