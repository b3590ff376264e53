// FVector4: four doubles, for homogeneous coordinates (W = 1 for a point, 0 for a
// direction) and plain four-wide values. Arithmetic is component-wise over all four.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

// Stores four independent doubles and leaves the meaning of W to the caller: arithmetic,
// comparison and the four-wide lengths treat it like the other components, and nothing here
// divides by it. The methods and functions with a 3 in their name leave W out. Conversions to and
// from FVector live here too, adding W on the way in and dropping it on the way out.
struct FVector4
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 0.0;

    constexpr FVector4() = default;
    // Omitting InW gives a point with W = 1, whereas the default constructor leaves W at 0.
    constexpr FVector4(double InX, double InY, double InZ, double InW = 1.0) : X(InX), Y(InY), Z(InZ), W(InW) {}
    // Implicit, so adding an FVector to an FVector4 converts it with W = 1 and raises the sum's W
    // by 1; pass 0 explicitly for an offset.
    constexpr FVector4(const FVector& V, double InW = 1.0) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
    explicit constexpr FVector4(EForceInit) {}

    constexpr FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
    // Subtracting two points with W = 1 leaves W = 0, which is a direction.
    constexpr FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
    constexpr FVector4 operator*(const FVector4& V) const { return FVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
    constexpr FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }
    constexpr FVector4 operator*(double Scale) const { return FVector4(X * Scale, Y * Scale, Z * Scale, W * Scale); }
    constexpr FVector4 operator/(double Scale) const
    {
        // W is scaled as well: (2,4,6,1) / 2 is (1,2,3,0.5). A zero Scale isn't caught.
        const double RScale = 1.0 / Scale;
        return FVector4(X * RScale, Y * RScale, Z * RScale, W * RScale);
    }
    FVector4& operator+=(const FVector4& V)
    {
        X += V.X;
        Y += V.Y;
        Z += V.Z;
        W += V.W;
        return *this;
    }
    FVector4& operator*=(double Scale)
    {
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        W *= Scale;
        return *this;
    }
    constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
    constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }
    double& operator[](int32 Index)
    {
        // The selection below falls through to W, so without this check a bad index would read or
        // write W.
        check(Index >= 0 && Index < 4);
        return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
    }
    double operator[](int32 Index) const
    {
        check(Index >= 0 && Index < 4);
        return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
    }

    bool Equals(const FVector4& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
    }
    // Ignores W, so a point's W = 1 doesn't lengthen it: (2,3,6,1) gives 49 here and 50 from
    // SizeSquared.
    constexpr double SizeSquared3() const { return X * X + Y * Y + Z * Z; }
    double Size3() const { return FMath::Sqrt(SizeSquared3()); }
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
    double Size() const { return FMath::Sqrt(SizeSquared()); }
    // Drops W without a perspective divide: (2,4,6,2) becomes (2,4,6), not (1,2,3).
    constexpr FVector ToVector() const { return FVector(X, Y, Z); }
    bool ContainsNaN() const
    {
        return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
    }
    FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W); }
};

inline constexpr double Dot3(const FVector4& A, const FVector4& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

// Including W lets a plane be tested against a point: (0,0,1,-5) with (0,0,7,1) gives 7 - 5 = 2,
// the height above Z = 5.
inline constexpr double Dot4(const FVector4& A, const FVector4& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W;
}

// Defined here because it reads V's members and so needs the complete FVector4. W is discarded, as
// in ToVector.
inline FVector::FVector(const FVector4& V) : X(V.X), Y(V.Y), Z(V.Z) {}
