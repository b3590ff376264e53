// FIntPoint: a pair of int32, for pixel sizes and positions (viewport size, texture
// size). Division by zero is the caller's job to avoid, as with plain integers.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Math/UnrealMathUtility.h"

// Holds two integers and applies arithmetic to X and Y independently, with no rounding up,
// clamping or overflow handling. The operators return new values and the compound forms change the
// point in place, while the size functions reduce the pair to one number.
struct FIntPoint
{
    int32 X = 0;
    int32 Y = 0;

    // Defined below the struct, where the type is complete.
    static const FIntPoint ZeroValue;
    static const FIntPoint NoneValue;

    constexpr FIntPoint() = default;
    constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
    explicit constexpr FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
    explicit constexpr FIntPoint(EForceInit) {}

    constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
    constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }
    constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
    constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
    constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
    // Integer division truncates toward zero: (-7, 5) / 2 is (-3, 2), so negative positions do not
    // round down to the lower cell.
    constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
    constexpr FIntPoint operator/(const FIntPoint& Other) const { return FIntPoint(X / Other.X, Y / Other.Y); }
    FIntPoint& operator+=(const FIntPoint& Other)
    {
        X += Other.X;
        Y += Other.Y;
        return *this;
    }
    FIntPoint& operator-=(const FIntPoint& Other)
    {
        X -= Other.X;
        Y -= Other.Y;
        return *this;
    }
    FIntPoint& operator*=(int32 Scale)
    {
        X *= Scale;
        Y *= Scale;
        return *this;
    }
    int32& operator[](int32 Index)
    {
        check(Index == 0 || Index == 1);
        return Index == 0 ? X : Y;
    }
    int32 operator[](int32 Index) const
    {
        check(Index == 0 || Index == 1);
        return Index == 0 ? X : Y;
    }

    constexpr FIntPoint ComponentMin(const FIntPoint& Other) const
    {
        // Each component is chosen separately, so the result may equal neither input: (1, 5) and
        // (3, 2) give (1, 2).
        return FIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y));
    }
    constexpr FIntPoint ComponentMax(const FIntPoint& Other) const
    {
        return FIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y));
    }
    constexpr int32 GetMax() const { return FMath::Max(X, Y); }
    constexpr int32 GetMin() const { return FMath::Min(X, Y); }
    // The sum must fit in int32; a single component of 46341 already exceeds it when squared.
    constexpr int32 SizeSquared() const { return X * X + Y * Y; }
    // Widened to int64 before multiplying, so lengths work where SizeSquared would not fit. The
    // fraction is cut off: (3, 4) gives 5 and (1, 1) gives 1.
    int32 Size() const { return int32(FMath::Sqrt(double(int64(X) * X + int64(Y) * Y))); }
    FString ToString() const { return FString::Printf(TEXT("X=%d Y=%d"), X, Y); }
};

inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
// A marker for "no point", distinct from ZeroValue, which is a usable position.
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);
