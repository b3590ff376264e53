/*
 * Provides one-dimensional noise, random directions, per-frame interpolation, and the conversions
 * between direction vectors, rotators, quaternions and matrices. The interpolators keep no state:
 * the caller feeds the last result back in as Current on the next frame. The InterpTo kind covers
 * a fraction of the remaining distance, the InterpConstantTo kind a fixed step. The conversions
 * share one angle convention, so a change of sign in one of them has to be carried through the
 * others.
 */
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Color.h"
#include "Logging/LogMacros.h"

#include <array>

DEFINE_LOG_CATEGORY_STATIC(LogUnrealMath, Log, All);

namespace
{
    // A fixed shuffle of 0..255 (a seeded Fisher-Yates), repeated once so that
    // Permutation[I + 1] never needs wrapping.
    constexpr std::array<uint8, 512> MakePermutation()
    {
        std::array<uint8, 256> Base{};
        for (int32 I = 0; I < 256; ++I)
        {
            Base[size_t(I)] = uint8(I);
        }
        uint32 State = 0x6D2B79F5u;
        for (int32 I = 255; I > 0; --I)
        {
            // Unsigned arithmetic wraps by definition, which keeps this valid in a constant
            // expression.
            State = State * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short cycles, so they are shifted out.
            // J falls in 0..I, which lets an entry stay where it is.
            const int32 J = int32((State >> 8) % uint32(I + 1));
            const uint8 Swap = Base[size_t(I)];
            Base[size_t(I)] = Base[size_t(J)];
            Base[size_t(J)] = Swap;
        }
        std::array<uint8, 512> Doubled{};
        for (int32 I = 0; I < 512; ++I)
        {
            Doubled[size_t(I)] = Base[size_t(I & 255)];
        }
        return Doubled;
    }

    constexpr std::array<uint8, 512> Permutation = MakePermutation();

    // Sixteen slopes spread evenly over [-1, 1], none of them zero.
    float Gradient1D(int32 Hash, float X)
    {
        const float Slope = float((Hash & 15) * 2 - 15) / 15.f;
        return Slope * X;
    }

    // Eases from 0 to 1 with zero first and second derivatives at both ends, so neighbouring noise
    // cells join without a visible kink. At 0.5 it gives 0.125 * 4 = 0.5.
    float SmoothCurve(float X)
    {
        return X * X * X * (X * (X * 6.f - 15.f) + 10.f);
    }
} // namespace

void FMath::ReportFmodError(double X, double Y)
{
    UE_LOG(LogUnrealMath, Warning, TEXT("FMath::Fmod(X=%f, Y=%f): Y is zero, which has no result; answering 0"), X, Y);
}

// Blends the slopes of the two lattice points around Value, each multiplied by the signed distance
// to its point. The result is therefore 0 at every whole number, and a caller that steps by whole
// units sees no noise. Infinite or NaN input also gives 0.
float FMath::PerlinNoise1D(float Value)
{
    if (!IsFinite(Value))
    {
        return 0.f;
    }
    // The lattice repeats every 256 units; wrapping first keeps the integer part in range.
    const float Wrapped = std::fmod(Value, 256.f);
    const float Floor = FloorToFloat(Wrapped);
    // The remainder keeps the sign of Value, and the mask brings negative cells back into the
    // table: -0.25 has floor -1, cell 255 and X = 0.75. Cell + 1 can reach 256, which the doubled
    // table covers.
    const int32 Cell = int32(Floor) & 255;
    const float X = Wrapped - Floor;
    const float Noise = Lerp(Gradient1D(Permutation[size_t(Cell)], X),
                             Gradient1D(Permutation[size_t(Cell + 1)], X - 1.f), SmoothCurve(X));
    // With slopes within [-1, 1] the blend stays within [-0.5, 0.5] (reached only
    // mid-cell), so twice it spans [-1, 1].
    return 2.f * Noise;
}

FVector FMath::VRand()
{
    FVector Result;
    double L = 0.0;
    // Points of the cube outside the unit sphere are drawn again, since keeping them would favour
    // the corners. Points close to the centre are rejected too, because dividing by their length
    // would be unstable. About half of the draws pass.
    do
    {
        Result.X = double(FRand()) * 2.0 - 1.0;
        Result.Y = double(FRand()) * 2.0 - 1.0;
        Result.Z = double(FRand()) * 2.0 - 1.0;
        L = Result.SizeSquared();
    } while (L > 1.0 || L < UE_KINDA_SMALL_NUMBER);
    return Result * (1.0 / Sqrt(L));
}

// Moves by DeltaTime * InterpSpeed of the remaining distance, so the motion slows down near the
// target: 0.1 s at speed 5 covers half of it. The clamp stops a long frame from overshooting. A
// speed of zero or less means no smoothing and jumps to Target.
FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FVector Dist = Target - Current;
    // A fraction of the rest never quite arrives, so a small remainder snaps to Target. The limit
    // applies to the squared distance.
    if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp<double>(DeltaTime * InterpSpeed, 0.0, 1.0);
}

// Moves at most InterpSpeed * DeltaTime: 10 units away, at speed 2 for 0.5 s, it advances by 1.
// The last step lands exactly on Target. Unlike VInterpTo, a speed of zero holds Current in place.
FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
    const FVector Delta = Target - Current;
    const double DeltaM = Delta.Size();
    const double MaxStep = double(InterpSpeed) * double(DeltaTime);
    if (DeltaM > MaxStep)
    {
        if (MaxStep > 0.0)
        {
            return Current + (Delta / DeltaM) * MaxStep;
        }
        return Current;
    }
    return Target;
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FVector2D Dist = Target - Current;
    if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
    // No time passed, or nothing to do: the rotation for this frame is already right.
    if (DeltaTime == 0.f || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
    // Normalizing picks the short way round: from yaw 350 to yaw 10 the difference is -340, which
    // becomes 20.
    const FRotator Delta = (Target - Current).GetNormalized();
    if (Delta.IsNearlyZero())
    {
        return Target;
    }
    const FRotator DeltaMove = Delta * Clamp<float>(DeltaInterpSpeed, 0.f, 1.f);
    return (Current + DeltaMove).GetNormalized();
}

FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
    if (DeltaTime == 0.f || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const double DeltaInterpSpeed = double(InterpSpeed) * double(DeltaTime);
    const FRotator DeltaMove = (Target - Current).GetNormalized();
    FRotator Result = Current;
    // The axes are limited separately, so they can finish at different times. With a step of 5, a
    // pitch difference of 2 is completed in this frame while a yaw difference of 30 advances by 5.
    Result.Pitch += Clamp(DeltaMove.Pitch, -DeltaInterpSpeed, DeltaInterpSpeed);
    Result.Yaw += Clamp(DeltaMove.Yaw, -DeltaInterpSpeed, DeltaInterpSpeed);
    Result.Roll += Clamp(DeltaMove.Roll, -DeltaInterpSpeed, DeltaInterpSpeed);
    return Result.GetNormalized();
}

// Slerp turns along the arc between the two rotations, which avoids the uneven paths of
// interpolating angles one by one.
FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    if (Current.Equals(Target))
    {
        return Target;
    }
    return FQuat::Slerp(Current, Target, Clamp<float>(InterpSpeed * DeltaTime, 0.f, 1.f));
}

FLinearColor FMath::CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime,
                              float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FLinearColor Dist = Target - Current;
    // Alpha counts towards the distance, so a fade that changes nothing else is not cut short.
    const float DistSquared = Dist.R * Dist.R + Dist.G * Dist.G + Dist.B * Dist.B + Dist.A * Dist.A;
    if (DistSquared < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

// A direction fixes yaw and pitch but says nothing about roll, which is set to zero. For (1, 1, 0)
// the yaw is 45 and the pitch 0.
FRotator FVector::ToOrientationRotator() const
{
    FRotator R;
    R.Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
    R.Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
    R.Roll = 0.0;
    return R;
}

FRotator FVector::Rotation() const
{
    return ToOrientationRotator();
}

FQuat FVector::ToOrientationQuat() const
{
    const double YawRad = FMath::Atan2(Y, X);
    const double PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
    double SP = 0.0;
    double CP = 1.0;
    double SY = 0.0;
    double CY = 1.0;
    FMath::SinCos(&SP, &CP, PitchRad * 0.5);
    FMath::SinCos(&SY, &CY, YawRad * 0.5);
    // Equals the product in FRotator::Quaternion with the roll sine at 0 and the roll cosine at 1;
    // keep the two in step.
    return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

// Expects a unit vector, since the projection below is not divided by the squared length. For (0,
// 0, 1) it gives (1, 0, 0) and (0, -1, 0).
void FVector::FindBestAxisVectors(FVector& Axis1, FVector& Axis2) const
{
    const double NX = FMath::Abs(X);
    const double NY = FMath::Abs(Y);
    const double NZ = FMath::Abs(Z);
    // Starts from an axis that is not close to parallel to this vector; otherwise almost nothing
    // would be left after the projection is removed.
    Axis1 = (NZ > NX && NZ > NY) ? FVector(1.0, 0.0, 0.0) : FVector(0.0, 0.0, 1.0);
    Axis1 = (Axis1 - *this * (Axis1 | *this)).GetSafeNormal();
    Axis2 = Axis1 ^ *this;
}

FRotator::FRotator(const FQuat& Quat)
{
    *this = Quat.Rotator();
}

FQuat FRotator::Quaternion() const
{
    // Converts to radians and halves in one factor, as quaternions use half angles: 90 degrees
    // becomes pi / 4.
    const double HalfDegToRad = UE_DOUBLE_PI / 360.0;
    double SP = 0.0;
    double CP = 1.0;
    double SY = 0.0;
    double CY = 1.0;
    double SR = 0.0;
    double CR = 1.0;
    // Dropping whole turns matters for the sign as well: 450 degrees gives the same quaternion as
    // 90, not its negation.
    FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0) * HalfDegToRad);
    FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0) * HalfDegToRad);
    FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0) * HalfDegToRad);
    // Yaw about +Z, pitch about -Y and roll about -X, composed yaw * pitch * roll.
    return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
                 CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
    return FRotationMatrix(*this).TransformVector(V);
}

// The transpose of a pure rotation matrix is its inverse.
FVector FRotator::UnrotateVector(const FVector& V) const
{
    return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

// Negating the three angles would not undo a composed rotation, because the order of the turns
// would have to be reversed too.
FRotator FRotator::GetInverse() const
{
    return Quaternion().Inverse().Rotator();
}

FRotator FQuat::Rotator() const
{
    // Twice this is the sine of the pitch.
    const double SingularityTest = Z * X - W * Y;
    const double YawY = 2.0 * (W * Z + X * Y);
    const double YawX = 1.0 - 2.0 * (FMath::Square(Y) + FMath::Square(Z));
    // Corresponds to a sine of 0.999999, a pitch of about 89.92 degrees.
    const double SingularityThreshold = 0.4999995;

    FRotator Result;
    Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
    // At the poles yaw and roll turn about the same line, so only their combination can be
    // recovered. Yaw is kept as computed and roll takes up the remainder.
    if (SingularityTest < -SingularityThreshold)
    {
        Result.Pitch = -90.0;
        Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
    }
    else if (SingularityTest > SingularityThreshold)
    {
        Result.Pitch = 90.0;
        Result.Roll = FRotator::NormalizeAxis(Result.Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
    }
    else
    {
        Result.Pitch = FMath::RadiansToDegrees(FMath::Asin(2.0 * SingularityTest));
        Result.Roll = FMath::RadiansToDegrees(
            FMath::Atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (FMath::Square(X) + FMath::Square(Y))));
    }
    return Result;
}

// Takes a matrix with unit axes; callers strip scale and mirroring first. It solves for the
// largest convenient component from the diagonal and derives the other three from sums or
// differences of mirrored off-diagonal entries.
FQuat::FQuat(const FMatrix& M)
{
    const FVector AxisX = M.GetScaledAxis(EAxis::X);
    const FVector AxisY = M.GetScaledAxis(EAxis::Y);
    const FVector AxisZ = M.GetScaledAxis(EAxis::Z);
    // A matrix that lost an axis has no rotation to recover.
    if (AxisX.IsNearlyZero() || AxisY.IsNearlyZero() || AxisZ.IsNearlyZero())
    {
        *this = Identity;
        return;
    }
    if (FMath::Abs(1.0 - AxisX.SizeSquared()) > UE_KINDA_SMALL_NUMBER ||
        FMath::Abs(1.0 - AxisY.SizeSquared()) > UE_KINDA_SMALL_NUMBER ||
        FMath::Abs(1.0 - AxisZ.SizeSquared()) > UE_KINDA_SMALL_NUMBER)
    {
        UE_LOG(LogUnrealMath, Warning, TEXT("FQuat from a matrix with scaled axes (%s | %s | %s); using the identity"),
               *AxisX.ToString(), *AxisY.ToString(), *AxisZ.ToString());
        *this = Identity;
        return;
    }

    const double Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
    // For a rotation Trace + 1 is four times W squared, so this branch has W above 0.5 and the
    // division is stable. The identity has trace 3, InvS 0.5 and W = 1.
    if (Trace > 0.0)
    {
        const double InvS = FMath::InvSqrt(Trace + 1.0);
        W = 0.5 * (1.0 / InvS);
        const double S = 0.5 * InvS;
        X = (M.M[1][2] - M.M[2][1]) * S;
        Y = (M.M[2][0] - M.M[0][2]) * S;
        Z = (M.M[0][1] - M.M[1][0]) * S;
        return;
    }

    // Build from the largest diagonal entry, which keeps the square root well away from zero.
    int32 I = 0;
    if (M.M[1][1] > M.M[0][0])
    {
        I = 1;
    }
    if (M.M[2][2] > M.M[I][I])
    {
        I = 2;
    }
    const int32 Next[3] = {1, 2, 0};
    const int32 J = Next[I];
    const int32 K = Next[J];
    const double InvS = FMath::InvSqrt(M.M[I][I] - M.M[J][J] - M.M[K][K] + 1.0);
    double Q[4] = {0.0, 0.0, 0.0, 0.0};
    Q[I] = 0.5 * (1.0 / InvS);
    const double S = 0.5 * InvS;
    Q[3] = (M.M[J][K] - M.M[K][J]) * S;
    Q[J] = (M.M[I][J] + M.M[J][I]) * S;
    Q[K] = (M.M[I][K] + M.M[K][I]) * S;
    X = Q[0];
    Y = Q[1];
    Z = Q[2];
    W = Q[3];
}
