// FMatrix: a 4x4 matrix of doubles in the engine's row-vector convention. Rows 0..2
// are the transformed X, Y and Z axes (scaled), row 3 is the origin, and a point is
// transformed as P * M. So A * B applies A first, then B. Inverse() of a singular
// matrix logs and answers the identity; callers that may build one check first.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Axis.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"

// Combines, applies and takes apart 3D transforms. Products and the Transform functions share one
// layout: axes in rows 0..2, origin in row 3, and column 3 normally 0, 0, 0, 1. The axis, origin
// and scale helpers touch only their own part of that layout and rely on it, whereas the operators
// treat the 16 entries alike. Methods that return a matrix work on a copy; SetAxis, SetOrigin,
// RemoveScaling and ExtractScaling change the matrix itself. Inverse transforms go through
// InverseFast, so they need an invertible matrix.
struct FMatrix
{
    // A default matrix is the identity, not zero; the EForceInit constructor gives the zero matrix
    // that the loops below fill.
    double M[4][4] = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

    static const FMatrix Identity;

    constexpr FMatrix() = default;
    explicit constexpr FMatrix(EForceInit)
        : M{{0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}
    {
    }
    // Rows from the three axes and the origin.
    constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
        : M{{InX.X, InX.Y, InX.Z, 0.0},
            {InY.X, InY.Y, InY.Z, 0.0},
            {InZ.X, InZ.Y, InZ.Z, 0.0},
            {InW.X, InW.Y, InW.Z, 1.0}}
    {
    }
    // Four full rows.
    constexpr FMatrix(const FVector4& InX, const FVector4& InY, const FVector4& InZ, const FVector4& InW)
        : M{{InX.X, InX.Y, InX.Z, InX.W},
            {InY.X, InY.Y, InY.Z, InY.W},
            {InZ.X, InZ.Y, InZ.Z, InZ.W},
            {InW.X, InW.Y, InW.Z, InW.W}}
    {
    }

    // Relies on the default member initialiser of M being the identity.
    void SetIdentity() { *this = FMatrix(); }

    constexpr FMatrix operator*(const FMatrix& Other) const
    {
        // The product is built in a separate matrix because each result entry needs a whole row
        // and column of the operands. This is also what lets operator*= pass itself as an operand.
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Row of the left matrix times column of the right one. With a scale by 2 on the
                // left and a move by 10 in X on the right, a point at X = 1 lands on 12; with the
                // operands swapped it lands on 22.
                Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col] +
                                     M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
            }
        }
        return Result;
    }
    FMatrix& operator*=(const FMatrix& Other)
    {
        *this = *this * Other;
        return *this;
    }
    constexpr FMatrix operator+(const FMatrix& Other) const
    {
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Adds M[3][3] as well, so the sum of two ordinary transforms has 2 there and is
                // no longer a transform by itself. This suits weighted blends whose weights add up
                // to 1.
                Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
            }
        }
        return Result;
    }
    constexpr FMatrix operator*(double Other) const
    {
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Scales the origin and M[3][3] too. To scale a transform's axes, use ApplyScale.
                Result.M[Row][Col] = M[Row][Col] * Other;
            }
        }
        return Result;
    }
    constexpr bool operator==(const FMatrix& Other) const
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Exact comparison; matrices that come out of arithmetic are better compared with
                // Equals.
                if (M[Row][Col] != Other.M[Row][Col])
                {
                    return false;
                }
            }
        }
        return true;
    }
    constexpr bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
    bool Equals(const FMatrix& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // A difference equal to Tolerance is accepted, so a Tolerance of 0 still matches
                // identical matrices.
                if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
                {
                    return false;
                }
            }
        }
        return true;
    }

    // Transforms.

    constexpr FVector4 TransformFVector4(const FVector4& P) const
    {
        // P is a row vector: each result component is P against one column of M. P.W multiplies
        // row 3, which is how W = 1 picks up the origin and W = 0 leaves it out.
        return FVector4(P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
                        P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
                        P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
                        P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
    }
    // A point: rotated, scaled and moved by the origin (W = 1).
    constexpr FVector4 TransformPosition(const FVector& V) const { return TransformFVector4(FVector4(V, 1.0)); }
    // A direction: no translation (W = 0).
    constexpr FVector4 TransformVector(const FVector& V) const { return TransformFVector4(FVector4(V, 0.0)); }
    // The inverse is computed again on each call; for many points, keep one inverse and reuse it.
    // An axis scaled to zero breaks the requirement of InverseFast.
    FVector InverseTransformPosition(const FVector& V) const { return InverseFast().TransformPosition(V).ToVector(); }
    // Undoes rotation and scale but not the origin, as W is 0. A surface normal under non-uniform
    // scale needs different treatment.
    FVector InverseTransformVector(const FVector& V) const { return InverseFast().TransformVector(V).ToVector(); }

    // Axes.

    FVector GetScaledAxis(EAxis::Type Axis) const;
    // Drops the length but keeps the direction, so a mirrored axis stays mirrored.
    FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
    void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
    {
        X = FVector(M[0][0], M[0][1], M[0][2]);
        Y = FVector(M[1][0], M[1][1], M[1][2]);
        Z = FVector(M[2][0], M[2][1], M[2][2]);
    }
    void GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const
    {
        GetScaledAxes(X, Y, Z);
        X = X.GetSafeNormal();
        Y = Y.GetSafeNormal();
        Z = Z.GetSafeNormal();
    }
    // Row i (0..2) becomes Axis; other entries keep their values.
    void SetAxis(int32 i, const FVector& Axis)
    {
        check(i >= 0 && i <= 2);
        M[i][0] = Axis.X;
        M[i][1] = Axis.Y;
        M[i][2] = Axis.Z;
    }
    void SetAxes(const FVector* Axis0 = nullptr, const FVector* Axis1 = nullptr, const FVector* Axis2 = nullptr,
                 const FVector* Origin = nullptr)
    {
        // A null pointer leaves that row as it is, so a single axis or just the origin can be
        // replaced.
        if (Axis0)
        {
            SetAxis(0, *Axis0);
        }
        if (Axis1)
        {
            SetAxis(1, *Axis1);
        }
        if (Axis2)
        {
            SetAxis(2, *Axis2);
        }
        if (Origin)
        {
            SetOrigin(*Origin);
        }
    }
    FVector GetColumn(int32 i) const
    {
        check(i >= 0 && i <= 3);
        // Reads rows 0..2 only, so the entry in the origin row is not part of the result. For a
        // pure rotation, column i is also row i of the inverse.
        return FVector(M[0][i], M[1][i], M[2][i]);
    }
    void SetColumn(int32 i, const FVector& Value)
    {
        check(i >= 0 && i <= 3);
        M[0][i] = Value.X;
        M[1][i] = Value.Y;
        M[2][i] = Value.Z;
    }
    constexpr FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
    void SetOrigin(const FVector& Origin)
    {
        M[3][0] = Origin.X;
        M[3][1] = Origin.Y;
        M[3][2] = Origin.Z;
    }
    FMatrix RemoveTranslation() const
    {
        FMatrix Result = *this;
        // M[3][3] is left alone, so points still transform with their W intact.
        Result.M[3][0] = 0.0;
        Result.M[3][1] = 0.0;
        Result.M[3][2] = 0.0;
        return Result;
    }
    FMatrix ConcatTranslation(const FVector& Translation) const
    {
        FMatrix Result = *this;
        // Moves the origin in the outer space: the translation is neither rotated nor scaled by
        // this matrix. For an ordinary transform this equals multiplying by a translation matrix
        // on the right.
        Result.M[3][0] += Translation.X;
        Result.M[3][1] += Translation.Y;
        Result.M[3][2] += Translation.Z;
        return Result;
    }

    // Scale.

    // Makes each axis unit length; axes with squared length below Tolerance are kept.
    void RemoveScaling(double Tolerance = UE_SMALL_NUMBER)
    {
        for (int32 Row = 0; Row < 3; ++Row)
        {
            const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
            // FloatSelect takes the second argument when the first is at least 0, otherwise the
            // third. A row (0, 3, 4) has SquareSum 25, so Scale is 0.2 and the row becomes (0,
            // 0.6, 0.8). A row below Tolerance is multiplied by 1. Tolerance is compared with the
            // squared length, not the length.
            const double Scale = FMath::FloatSelect(SquareSum - Tolerance, FMath::InvSqrt(SquareSum), 1.0);
            M[Row][0] *= Scale;
            M[Row][1] *= Scale;
            M[Row][2] *= Scale;
        }
    }
    FMatrix GetMatrixWithoutScale(double Tolerance = UE_SMALL_NUMBER) const
    {
        FMatrix Result = *this;
        Result.RemoveScaling(Tolerance);
        return Result;
    }
    // Returns the axis lengths and makes the axes unit length (zero for axes shorter
    // than Tolerance).
    FVector ExtractScaling(double Tolerance = UE_SMALL_NUMBER)
    {
        // Rows that fail the test below keep this 0 as their reported scale, and their entries in
        // the matrix are not changed.
        FVector Scale3D(0.0, 0.0, 0.0);
        for (int32 Row = 0; Row < 3; ++Row)
        {
            const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
            if (SquareSum > Tolerance)
            {
                // The row (0, 3, 4) reports 5 and becomes (0, 0.6, 0.8). Lengths are never
                // negative, so mirroring is not reported: it stays in the axes, where
                // RotDeterminant reveals it.
                const double Scale = FMath::Sqrt(SquareSum);
                Scale3D[Row] = Scale;
                const double InvScale = 1.0 / Scale;
                M[Row][0] *= InvScale;
                M[Row][1] *= InvScale;
                M[Row][2] *= InvScale;
            }
        }
        return Scale3D;
    }
    FVector GetScaleVector(double Tolerance = UE_SMALL_NUMBER) const
    {
        FVector Scale3D(1.0, 1.0, 1.0);
        for (int32 Row = 0; Row < 3; ++Row)
        {
            const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
            // Same measure as ExtractScaling without changing the matrix. A degenerate axis gives
            // 0, so callers that divide by the scale must test for it.
            Scale3D[Row] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0.0;
        }
        return Scale3D;
    }
    double GetMaximumAxisScale() const
    {
        // Compares squared lengths so that one square root is enough. The result is the largest
        // factor by which an axis is stretched, for example 3 for scales (1, 3, 2).
        const double MaxRowScaleSquared =
            FMath::Max(GetScaledAxis(EAxis::X).SizeSquared(),
                       FMath::Max(GetScaledAxis(EAxis::Y).SizeSquared(), GetScaledAxis(EAxis::Z).SizeSquared()));
        return FMath::Sqrt(MaxRowScaleSquared);
    }
    // Scales the axes (the scale applies before this matrix), keeping the origin.
    FMatrix ApplyScale(double Scale) const
    {
        FMatrix Result = *this;
        for (int32 Row = 0; Row < 3; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Covers column 3 as well, to match a product with a uniform scale matrix on the
                // left. Row 3 is outside the loop, so with Scale 2 an object doubles in size about
                // its own origin and does not move.
                Result.M[Row][Col] *= Scale;
            }
        }
        return Result;
    }

    // Inverse and friends.

    constexpr FMatrix GetTransposed() const
    {
        FMatrix Result(ForceInit);
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Equals the inverse only for a pure rotation. With a translation, the origin ends
                // up in column 3, outside the layout that the Transform functions expect.
                Result.M[Row][Col] = M[Col][Row];
            }
        }
        return Result;
    }
    double Determinant() const;
    // Determinant of the 3x3 rotation part: negative when the matrix mirrors.
    constexpr double RotDeterminant() const
    {
        // Expanded along the first column. Axes scaled by (2, 3, -1) give -6: the size is the
        // volume factor and the sign shows the mirroring. A value of 0 means that the axes are
        // flat and cannot be inverted.
        return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) +
               M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
    }
    // The identity (logged) for a singular matrix.
    FMatrix Inverse() const;
    // The caller guarantees an invertible matrix.
    FMatrix InverseFast() const;

    // Conversions.

    FRotator Rotator() const;
    FQuat ToQuat() const { return FQuat(*this); }
    bool ContainsNaN() const
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            for (int32 Col = 0; Col < 4; ++Col)
            {
                // Infinities are caught as well as NaN, and one such entry is enough.
                if (!FMath::IsFinite(M[Row][Col]))
                {
                    return true;
                }
            }
        }
        return false;
    }
    FString ToString() const;
};

// The empty braces take the default values of M, so the constant and a default-constructed matrix
// cannot drift apart.
inline constexpr FMatrix FMatrix::Identity{};
