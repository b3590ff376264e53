// FQuat: a rotation as a unit quaternion (X, Y, Z, W) of doubles. A * B is the
// rotation that applies B first, then A. Operations that rotate vectors or convert to
// rotators expect a normalised quaternion; that is the caller's job (Normalize or
// GetNormalized), and the inputs that cannot be normalised become the identity.
// q and -q are the same rotation: Equals treats them as equal, operator== does not.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"

struct FQuat
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 1.0;

    static const FQuat Identity;

    constexpr FQuat() = default;
    constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    explicit constexpr FQuat(EForceInit ZeroOrNot) : W(ZeroOrNot == ForceInitToZero ? 0.0 : 1.0) {}
    // Rotation by AngleRad radians about the unit vector Axis.
    FQuat(const FVector& Axis, double AngleRad)
    {
        const double HalfA = 0.5 * AngleRad;
        double S = 0.0;
        double C = 1.0;
        FMath::SinCos(&S, &C, HalfA);
        X = S * Axis.X;
        Y = S * Axis.Y;
        Z = S * Axis.Z;
        W = C;
    }
    explicit FQuat(const FRotator& R) { *this = R.Quaternion(); }
    // The rotation part of a matrix whose axes have unit length; a matrix with a zero
    // axis or scaled axes gives the identity.
    explicit FQuat(const FMatrix& M);

    // Composition: (A * B) rotates by B first, then by A.
    constexpr FQuat operator*(const FQuat& Q) const
    {
        return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                     W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
    }
    FQuat& operator*=(const FQuat& Q)
    {
        *this = *this * Q;
        return *this;
    }
    FVector operator*(const FVector& V) const { return RotateVector(V); }

    constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
    constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
    constexpr FQuat operator-() const { return FQuat(-X, -Y, -Z, -W); }
    FQuat& operator+=(const FQuat& Q)
    {
        X += Q.X;
        Y += Q.Y;
        Z += Q.Z;
        W += Q.W;
        return *this;
    }
    FQuat& operator-=(const FQuat& Q)
    {
        X -= Q.X;
        Y -= Q.Y;
        Z -= Q.Z;
        W -= Q.W;
        return *this;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FQuat operator*(FArg Scale) const
    {
        return FQuat(X * double(Scale), Y * double(Scale), Z * double(Scale), W * double(Scale));
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FQuat operator/(FArg Scale) const
    {
        const double Recip = 1.0 / double(Scale);
        return FQuat(X * Recip, Y * Recip, Z * Recip, W * Recip);
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FQuat& operator*=(FArg Scale)
    {
        X *= double(Scale);
        Y *= double(Scale);
        Z *= double(Scale);
        W *= double(Scale);
        return *this;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FQuat& operator/=(FArg Scale)
    {
        const double Recip = 1.0 / double(Scale);
        return *this *= Recip;
    }
    // Four-component dot product.
    constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }
    constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
    constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }

    bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance &&
                FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance) ||
               (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance &&
                FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
    }
    bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
    bool ContainsNaN() const
    {
        return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
    }

    // Size.

    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    double Size() const { return FMath::Sqrt(SizeSquared()); }
    bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
    // Scales to unit size; a squared size below Tolerance makes it the identity.
    void Normalize(double Tolerance = UE_SMALL_NUMBER)
    {
        const double SquareSum = SizeSquared();
        if (SquareSum >= Tolerance)
        {
            const double Scale = FMath::InvSqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            Z *= Scale;
            W *= Scale;
        }
        else
        {
            *this = Identity;
        }
    }
    FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const
    {
        FQuat Result(*this);
        Result.Normalize(Tolerance);
        return Result;
    }

    // Rotating vectors.

    FVector RotateVector(const FVector& V) const
    {
        const FVector Q(X, Y, Z);
        const FVector TT = (Q ^ V) * 2.0;
        return V + TT * W + (Q ^ TT);
    }
    FVector UnrotateVector(const FVector& V) const
    {
        const FVector Q(-X, -Y, -Z);
        const FVector TT = (Q ^ V) * 2.0;
        return V + TT * W + (Q ^ TT);
    }
    // The opposite rotation (the conjugate); the quaternion must be normalised.
    constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

    FVector GetAxisX() const { return RotateVector(FVector(1.0, 0.0, 0.0)); }
    FVector GetAxisY() const { return RotateVector(FVector(0.0, 1.0, 0.0)); }
    FVector GetAxisZ() const { return RotateVector(FVector(0.0, 0.0, 1.0)); }
    FVector GetForwardVector() const { return GetAxisX(); }
    FVector GetRightVector() const { return GetAxisY(); }
    FVector GetUpVector() const { return GetAxisZ(); }
    FVector Vector() const { return GetAxisX(); }

    // Axis and angle.

    // Angle in radians, in [0, 2 PI].
    double GetAngle() const { return 2.0 * FMath::Acos(W); }
    // The unit rotation axis; +X for a rotation too small to have one.
    FVector GetRotationAxis() const
    {
        const double SquareSum = X * X + Y * Y + Z * Z;
        if (SquareSum < UE_SMALL_NUMBER)
        {
            return FVector::XAxisVector;
        }
        const double Scale = FMath::InvSqrt(SquareSum);
        return FVector(X * Scale, Y * Scale, Z * Scale);
    }
    void ToAxisAndAngle(FVector& Axis, double& Angle) const
    {
        Angle = GetAngle();
        Axis = GetRotationAxis();
    }
    void ToAxisAndAngle(FVector& Axis, float& Angle) const
    {
        double DAngle = 0.0;
        ToAxisAndAngle(Axis, DAngle);
        Angle = float(DAngle);
    }
    // The angle in radians between the two rotations, in [0, PI].
    double AngularDistance(const FQuat& Q) const
    {
        const double InnerProd = *this | Q;
        return FMath::Acos((2.0 * InnerProd * InnerProd) - 1.0);
    }

    // Conversions.

    // Pitch near +-90 degrees is gimbal lock: pitch is then exactly +-90 and the
    // remaining turn is split into yaw and roll.
    FRotator Rotator() const;
    FVector Euler() const { return Rotator().Euler(); }
    static FQuat MakeFromEuler(const FVector& Euler) { return FRotator::MakeFromEuler(Euler).Quaternion(); }
    static FQuat MakeFromRotator(const FRotator& R) { return R.Quaternion(); }

    // Interpolation.

    // Spherical interpolation along the shorter arc, without normalising the result;
    // nearly parallel inputs interpolate linearly.
    static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, double Slerp)
    {
        const double RawCosom = Quat1 | Quat2;
        const double Cosom = FMath::FloatSelect(RawCosom, RawCosom, -RawCosom);
        double Scale0 = 1.0 - Slerp;
        double Scale1 = Slerp;
        if (Cosom < 0.9999f)
        {
            const double Omega = FMath::Acos(Cosom);
            const double InvSin = 1.0 / FMath::Sin(Omega);
            Scale0 = FMath::Sin((1.0 - Slerp) * Omega) * InvSin;
            Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
        }
        // Taking the shorter arc means blending towards -Quat2 when they point apart.
        Scale1 = FMath::FloatSelect(RawCosom, Scale1, -Scale1);
        return FQuat(Scale0 * Quat1.X + Scale1 * Quat2.X, Scale0 * Quat1.Y + Scale1 * Quat2.Y,
                     Scale0 * Quat1.Z + Scale1 * Quat2.Z, Scale0 * Quat1.W + Scale1 * Quat2.W);
    }
    static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, double Slerp)
    {
        return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized();
    }
    // Normalised linear blend along the shorter arc.
    static FQuat FastLerp(const FQuat& A, const FQuat& B, double Alpha)
    {
        const double DotResult = A | B;
        const double Bias = FMath::FloatSelect(DotResult, 1.0, -1.0);
        return (B * Alpha) + (A * (Bias * (1.0 - Alpha)));
    }

    // The shortest rotation that turns unit vector A onto unit vector B. For opposite
    // vectors the turn is half a revolution about an axis perpendicular to A.
    static FQuat FindBetweenNormals(const FVector& A, const FVector& B) { return FindBetweenHelper(A, B, 1.0); }
    // As FindBetweenNormals, for vectors of any non-zero length.
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B)
    {
        return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
    }
    static FQuat FindBetween(const FVector& A, const FVector& B) { return FindBetweenVectors(A, B); }

    FString ToString() const { return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W); }

private:
    static FQuat FindBetweenHelper(const FVector& A, const FVector& B, double NormAB)
    {
        const double Dot = A | B;
        FQuat Result;
        if (NormAB + Dot >= 1e-6f * NormAB)
        {
            // Axis A x B with W = |A||B| + A.B: twice the half angle once normalised.
            const FVector Axis = A ^ B;
            Result = FQuat(Axis.X, Axis.Y, Axis.Z, NormAB + Dot);
        }
        else
        {
            // Opposite: any axis perpendicular to A does, so cross A with the basis
            // vector least aligned with it.
            const double AX = FMath::Abs(A.X);
            const double AY = FMath::Abs(A.Y);
            const double AZ = FMath::Abs(A.Z);
            const FVector Basis = (AX > AY && AX > AZ) ? FVector::YAxisVector : -FVector::XAxisVector;
            const FVector Axis = A ^ Basis;
            Result = FQuat(Axis.X, Axis.Y, Axis.Z, 0.0);
        }
        Result.Normalize();
        return Result;
    }
};

inline constexpr FQuat FQuat::Identity(0.0, 0.0, 0.0, 1.0);

template <typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr FQuat operator*(FArg Scale, const FQuat& Q)
{
    return Q * Scale;
}
