// FVector2D: a 2D vector of doubles, for screen and canvas positions, sizes and stick
// input. Arithmetic is component-wise; operator| is the dot product and operator^
// the 2D cross product (a scalar). Normalising a vector shorter than the tolerance
// gives the zero vector rather than dividing by (nearly) zero.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/IntPoint.h"

// Holds two doubles by value and builds its richer queries from a few primitives: lengths and
// distances go through a sum of squares and then a square root, and normalising scales by the
// inverse root of that sum. The const operations return new vectors, while the compound operators,
// Set and Normalize write to X and Y in place. The FMath range-mapping functions are defined after
// the struct because they read a vector's X and Y as the start and end of a range, which needs the
// complete type.
struct FVector2D
{
    double X = 0.0;
    double Y = 0.0;

    // A constexpr member of this type can't be initialised while the struct is still incomplete,
    // so the constants are only declared here and get their constexpr definitions after the
    // closing brace.
    static const FVector2D ZeroVector;
    // Both components are 1, so its length is about 1.414; Unit45Deg is the diagonal with length
    // 1.
    static const FVector2D UnitVector;
    static const FVector2D Unit45Deg;

    constexpr FVector2D() = default;
    constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
    explicit constexpr FVector2D(double InF) : X(InF), Y(InF) {}
    // The argument is ignored; the member initialisers make both components zero.
    explicit constexpr FVector2D(EForceInit) {}
    // Not explicit, so an integer point can be passed directly where an FVector2D is expected.
    constexpr FVector2D(FIntPoint InPos) : X(double(InPos.X)), Y(double(InPos.Y)) {}
    // Drops Z; defined with FVector.
    explicit FVector2D(const FVector& V);

    constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
    constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
    constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
    constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
    constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector2D operator*(FArg Scale) const
    {
        return FVector2D(X * double(Scale), Y * double(Scale));
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector2D operator/(FArg Scale) const
    {
        // Converting first keeps integer scales from dividing as integers: dividing by 2
        // multiplies by 0.5. Going through the reciprocal can differ from X / Scale in the last
        // bit. A zero scale isn't caught and gives infinities, or NaN for a component that is
        // itself zero.
        const double RScale = 1.0 / double(Scale);
        return FVector2D(X * RScale, Y * RScale);
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector2D operator+(FArg A) const
    {
        return FVector2D(X + double(A), Y + double(A));
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector2D operator-(FArg A) const
    {
        return FVector2D(X - double(A), Y - double(A));
    }
    FVector2D& operator+=(const FVector2D& V)
    {
        X += V.X;
        Y += V.Y;
        return *this;
    }
    FVector2D& operator-=(const FVector2D& V)
    {
        X -= V.X;
        Y -= V.Y;
        return *this;
    }
    FVector2D& operator*=(const FVector2D& V)
    {
        X *= V.X;
        Y *= V.Y;
        return *this;
    }
    FVector2D& operator/=(const FVector2D& V)
    {
        X /= V.X;
        Y /= V.Y;
        return *this;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FVector2D& operator*=(FArg Scale)
    {
        X *= double(Scale);
        Y *= double(Scale);
        return *this;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FVector2D& operator/=(FArg Scale)
    {
        // Scale was copied on entry, so V /= V.X divides both components by the old X.
        const double RScale = 1.0 / double(Scale);
        X *= RScale;
        Y *= RScale;
        return *this;
    }
    constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
    // Positive when V lies counter-clockwise of this vector (from +X towards +Y), negative when
    // clockwise, zero when parallel: (1,0) ^ (0,1) is 1, and swapping the operands gives -1.
    constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
    constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
    constexpr bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }
    // Component-wise: true only when it holds for both components.
    constexpr bool operator<(const FVector2D& V) const { return X < V.X && Y < V.Y; }
    constexpr bool operator>(const FVector2D& V) const { return X > V.X && Y > V.Y; }
    // Not the opposite of operator>: for (1,5) and (2,3) all four ordering operators return false.
    // They give no total order, so don't sort or key containers with them.
    constexpr bool operator<=(const FVector2D& V) const { return X <= V.X && Y <= V.Y; }
    constexpr bool operator>=(const FVector2D& V) const { return X >= V.X && Y >= V.Y; }
    double& operator[](int32 Index)
    {
        // An index other than 0 or 1 aborts here; without the check it would silently select Y.
        check(Index == 0 || Index == 1);
        return Index == 0 ? X : Y;
    }
    double operator[](int32 Index) const
    {
        check(Index == 0 || Index == 1);
        return Index == 0 ? X : Y;
    }

    static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
    static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
    // Skips the square root, which is enough for comparing distances as long as the limit is
    // squared too.
    static constexpr double DistSquared(const FVector2D& A, const FVector2D& B)
    {
        return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y);
    }
    static double Distance(const FVector2D& A, const FVector2D& B) { return FMath::Sqrt(DistSquared(A, B)); }
    // Chosen per axis, so the result may equal neither input: (1,5) and (3,2) give (3,5).
    static constexpr FVector2D Max(const FVector2D& A, const FVector2D& B)
    {
        return FVector2D(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y));
    }
    static constexpr FVector2D Min(const FVector2D& A, const FVector2D& B)
    {
        return FVector2D(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y));
    }

    void Set(double InX, double InY)
    {
        X = InX;
        Y = InY;
    }
    constexpr double SizeSquared() const { return X * X + Y * Y; }
    double Size() const { return FMath::Sqrt(SizeSquared()); }
    double Length() const { return Size(); }
    constexpr double SquaredLength() const { return SizeSquared(); }
    constexpr double GetMax() const { return FMath::Max(X, Y); }
    constexpr double GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
    constexpr double GetMin() const { return FMath::Min(X, Y); }
    constexpr double GetAbsMin() const { return FMath::Min(FMath::Abs(X), FMath::Abs(Y)); }
    constexpr FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
    // FloatSelect takes the first choice for values of zero or more, so a zero component yields 1
    // and the result never holds a 0.
    constexpr FVector2D GetSignVector() const
    {
        return FVector2D(FMath::FloatSelect(X, 1.0, -1.0), FMath::FloatSelect(Y, 1.0, -1.0));
    }
    constexpr FVector2D ComponentMin(const FVector2D& V) const { return Min(*this, V); }
    constexpr FVector2D ComponentMax(const FVector2D& V) const { return Max(*this, V); }
    // Limits each axis on its own, which can change the direction: (10,2) clamped to -5..5 becomes
    // (5,2).
    FVector2D ClampAxes(double MinAxisVal, double MaxAxisVal) const
    {
        return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
    }
    FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
    {
        const double SquareSum = X * X + Y * Y;
        // Tolerance is compared with the squared length, not the length. With 0.0001, a vector of
        // length 0.005 (square 0.000025) gives zero, while one of length 0.02 (square 0.0004) is
        // normalised.
        if (SquareSum > Tolerance)
        {
            const double Scale = FMath::InvSqrt(SquareSum);
            return FVector2D(X * Scale, Y * Scale);
        }
        return ZeroVector;
    }
    // A vector that is too short is overwritten with zero, not left as it was, and nothing is
    // returned to say so; test IsZero afterwards if that matters.
    void Normalize(double Tolerance = UE_SMALL_NUMBER) { *this = GetSafeNormal(Tolerance); }
    // Turned counter-clockwise (from +X towards +Y) by AngleDeg degrees.
    FVector2D GetRotated(double AngleDeg) const
    {
        double S = 0.0;
        double C = 1.0;
        FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
        // Both components are computed from the old X and Y. Turning (2,0) by 90 degrees has S = 1
        // and C = 0, giving (0,2) up to rounding.
        return FVector2D(C * X - S * Y, S * X + C * Y);
    }
    bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // Tests a square, not a circle: with tolerance 1, (0,0) equals (0.9,0.9) though they are
        // about 1.27 apart. A NaN component makes it false.
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
    }
    bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
    // Despite its name it is also true for infinities, since it asks whether each component is
    // finite.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
    // Rounds to nearest instead of truncating, so 2.7 becomes 3. The rounded values must fit in
    // int32.
    FIntPoint IntPoint() const { return FIntPoint(int32(FMath::RoundToInt(X)), int32(FMath::RoundToInt(Y))); }
    FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y); }
};

inline constexpr FVector2D FVector2D::ZeroVector(0.0, 0.0);
inline constexpr FVector2D FVector2D::UnitVector(1.0, 1.0);
inline constexpr FVector2D FVector2D::Unit45Deg(0.70710678118654752440, 0.70710678118654752440);

template <typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr FVector2D operator*(FArg Scale, const FVector2D& V)
{
    return V * Scale;
}

inline double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange,
                                                  double Value)
{
    // Finds how far Value lies along the input range and applies that fraction to the output.
    // Input (0,10), output (100,200) and Value 15 give fraction 1.5, so the result runs past the
    // end to 250.
    return Lerp(OutputRange.X, OutputRange.Y, GetRangePct(InputRange.X, InputRange.Y, Value));
}

inline double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange,
                                                double Value)
{
    // Clamping the fraction instead of the result also works for descending outputs: input (0,10),
    // output (200,100) and Value 15 clamp 1.5 to 1 and return 100.
    const double ClampedPct = Clamp(GetRangePct(InputRange.X, InputRange.Y, Value), 0.0, 1.0);
    return Lerp(OutputRange.X, OutputRange.Y, ClampedPct);
}
