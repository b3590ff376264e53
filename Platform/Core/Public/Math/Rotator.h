// FRotator: an orientation as Pitch (about +Y, positive noses up), Yaw (about +Z,
// positive turns from +X towards +Y) and Roll (about +X), all in degrees. Applied to
// a vector the order is roll, then pitch, then yaw. Angles are kept as given; use
// GetNormalized() for (-180, 180] or Clamp() for [0, 360). Equals and IsNearlyZero
// compare the wound angles, so 360 equals 0; operator== compares exactly.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FRotator
{
    double Pitch = 0.0;
    double Yaw = 0.0;
    double Roll = 0.0;

    static const FRotator ZeroRotator;

    constexpr FRotator() = default;
    explicit constexpr FRotator(double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    explicit constexpr FRotator(EForceInit) {}
    explicit FRotator(const FQuat& Quat);

    constexpr FRotator operator+(const FRotator& R) const
    {
        return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
    }
    constexpr FRotator operator-(const FRotator& R) const
    {
        return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FRotator operator*(FArg Scale) const
    {
        return FRotator(Pitch * double(Scale), Yaw * double(Scale), Roll * double(Scale));
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FRotator& operator*=(FArg Scale)
    {
        Pitch *= double(Scale);
        Yaw *= double(Scale);
        Roll *= double(Scale);
        return *this;
    }
    FRotator& operator+=(const FRotator& R)
    {
        Pitch += R.Pitch;
        Yaw += R.Yaw;
        Roll += R.Roll;
        return *this;
    }
    FRotator& operator-=(const FRotator& R)
    {
        Pitch -= R.Pitch;
        Yaw -= R.Yaw;
        Roll -= R.Roll;
        return *this;
    }
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
    }
    bool IsZero() const { return ClampAxis(Pitch) == 0.0 && ClampAxis(Yaw) == 0.0 && ClampAxis(Roll) == 0.0; }
    bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
               FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
    }
    bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

    FRotator Add(double DeltaPitch, double DeltaYaw, double DeltaRoll)
    {
        Pitch += DeltaPitch;
        Yaw += DeltaYaw;
        Roll += DeltaRoll;
        return *this;
    }

    // The unit vector along the rotated +X: (cos P cos Y, cos P sin Y, sin P).
    FVector Vector() const
    {
        const double PitchNoWinding = FMath::Fmod(Pitch, 360.0);
        const double YawNoWinding = FMath::Fmod(Yaw, 360.0);
        double SP = 0.0;
        double CP = 1.0;
        double SY = 0.0;
        double CY = 1.0;
        FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(PitchNoWinding));
        FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(YawNoWinding));
        return FVector(CP * CY, CP * SY, SP);
    }
    FQuat Quaternion() const;
    // (Roll, Pitch, Yaw) as X, Y, Z.
    constexpr FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
    static constexpr FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FRotator GetInverse() const;

    // Each axis into (-180, 180].
    FRotator GetNormalized() const
    {
        FRotator Rot = *this;
        Rot.Normalize();
        return Rot;
    }
    void Normalize()
    {
        Pitch = NormalizeAxis(Pitch);
        Yaw = NormalizeAxis(Yaw);
        Roll = NormalizeAxis(Roll);
    }
    // Each axis into [0, 360).
    FRotator GetDenormalized() const { return Clamp(); }
    FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
    // Rotator with the same orientation using the other pitch branch (pitch mirrored about 90).
    FRotator GetEquivalentRotator() const { return FRotator(180.0 - Pitch, Yaw + 180.0, Roll + 180.0); }
    double GetManhattanDistance(const FRotator& R) const
    {
        return FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) + FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) +
               FMath::Abs(NormalizeAxis(Roll - R.Roll));
    }

    // Into [0, 360).
    static double ClampAxis(double Angle)
    {
        Angle = FMath::Fmod(Angle, 360.0);
        if (Angle < 0.0)
        {
            Angle += 360.0;
        }
        return Angle;
    }
    // Into (-180, 180].
    static double NormalizeAxis(double Angle)
    {
        Angle = ClampAxis(Angle);
        if (Angle > 180.0)
        {
            Angle -= 360.0;
        }
        return Angle;
    }

    FString ToString() const { return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll); }
    FString ToCompactString() const { return FString::Printf(TEXT("P(%.2f) Y(%.2f) R(%.2f)"), Pitch, Yaw, Roll); }
};

inline constexpr FRotator FRotator::ZeroRotator(0.0, 0.0, 0.0);

template <typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr FRotator operator*(FArg Scale, const FRotator& R)
{
    return R * Scale;
}
