// FMath: the engine's scalar math, constants, interpolation, noise and random numbers.
// Trigonometry takes radians; rotators elsewhere take degrees. Float in gives float out
// and double in gives double out; mixing the two promotes to double. Functions never
// fail: out-of-domain input (Fmod by zero) is logged once per call and answered with 0.
// Rand() is the C library's rand(), so srand() (FMath::RandInit) makes runs repeatable;
// the *FromRaw helpers show exactly how a raw rand() value becomes a result.
#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

// Gathers constants and static scalar helpers that the vector code builds on. Overloads choose the
// working type: a call with equal types goes straight to its own version, while a mixed call is
// first converted to one shared type. Larger helpers stack on small ones, so angle clamping runs
// through the private axis helpers and scalar interpolation through Square and Clamp. The one
// shared state is the C library's random sequence: seed it before drawing, since each draw
// advances it for later callers too.
#define UE_PI (3.1415926535897932f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
// Just below the largest finite float, about 3.4028e38, so it can serve as the start value of a
// minimum search. Multiplying two of them in float overflows to infinity.
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_EULERS_NUMBER (2.71828182845904523536f)
#define UE_GOLDEN_RATIO (1.6180339887498948482045868343656381f)
// This is 2 to the power of 23. From this magnitude up a float has no bits left for a fraction, so
// floor, ceil and trunc return such values unchanged.
#define UE_FLOAT_NON_FRACTIONAL (8388608.f)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_PI_SQUARED (9.86960440108f)
#define UE_SQRT_2 (1.4142135623730950488016887242097f)
#define UE_SQRT_3 (1.7320508075688772935274463415059f)
#define UE_INV_SQRT_2 (0.70710678118654752440084436210485f)
// Half the root of 2 equals 1 divided by the root of 2, so both names carry the same digits.
#define UE_HALF_SQRT_2 (0.70710678118654752440084436210485f)
#define UE_DELTA (0.00001f)
#define UE_FLOAT_NORMAL_THRESH (0.0001f)

#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
// Sits at the float limit, not at the far larger double one, so it stays finite when narrowed to
// float.
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DOUBLE_INV_PI (0.31830988618379067154)
#define UE_DOUBLE_HALF_PI (1.57079632679489661923)
#define UE_DOUBLE_TWO_PI (6.28318530717958647692)
#define UE_DOUBLE_DELTA (0.00001)
#define UE_DOUBLE_NORMAL_THRESH (0.0001)

#define UE_THRESH_POINT_ON_PLANE (0.10f)
#define UE_THRESH_POINTS_ARE_SAME (0.00002f)
// A cosine, to be compared with the absolute dot product of two unit vectors: 0.999845 is an angle
// of about 1 degree. The orthogonal limit below is the cosine of about 89 degrees.
#define UE_THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define UE_THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)

// The engine's older spellings, still used by game code.
#define PI UE_PI
// The short names expand to their UE_ counterparts, so a value is changed in one place. As macros
// they ignore scope: an identifier spelled DELTA or BIG_NUMBER in code that includes this header
// is replaced as well.
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#define EULERS_NUMBER UE_EULERS_NUMBER
#define INV_PI UE_INV_PI
#define HALF_PI UE_HALF_PI
#define TWO_PI UE_TWO_PI
#define DELTA UE_DELTA
#define DOUBLE_PI UE_DOUBLE_PI
#define DOUBLE_SMALL_NUMBER UE_DOUBLE_SMALL_NUMBER
#define DOUBLE_KINDA_SMALL_NUMBER UE_DOUBLE_KINDA_SMALL_NUMBER
#define THRESH_POINT_ON_PLANE UE_THRESH_POINT_ON_PLANE
#define THRESH_POINTS_ARE_SAME UE_THRESH_POINTS_ARE_SAME
#define THRESH_NORMALS_ARE_PARALLEL UE_THRESH_NORMALS_ARE_PARALLEL
#define THRESH_NORMALS_ARE_ORTHOGONAL UE_THRESH_NORMALS_ARE_ORTHOGONAL
#define THRESH_VECTOR_NORMALIZED UE_THRESH_VECTOR_NORMALIZED
#define THRESH_QUAT_NORMALIZED UE_THRESH_QUAT_NORMALIZED

// Holds only for two different arithmetic types. Same-type calls therefore go to the plain
// overloads and do not compete with the mixed ones, and vectors are kept out of the mixed ones.
template <typename A, typename B>
concept CMixedArithmetic = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>;

// Float stays float; integers and double compute in double.
template <typename T>
using TMathReal = std::conditional_t<std::is_same_v<T, float>, float, double>;

struct FMath
{
    // Basic arithmetic.

    template <typename T>
    static constexpr T Min(const T A, const T B)
    {
        // If either value is NaN the test is false and B comes back, so argument order matters for
        // NaN. Max behaves the same way.
        return (A <= B) ? A : B;
    }
    template <typename A, typename B>
        requires CMixedArithmetic<A, B>
    static constexpr std::common_type_t<A, B> Min(const A X, const B Y)
    {
        using R = std::common_type_t<A, B>;
        // Both arguments now have type R, so the constraint excludes this overload and the call
        // cannot recurse. Min(3, 2.5f) runs in float and gives 2.5.
        return Min<R>(R(X), R(Y));
    }
    template <typename T>
    static constexpr T Max(const T A, const T B)
    {
        return (B <= A) ? A : B;
    }
    template <typename A, typename B>
        requires CMixedArithmetic<A, B>
    static constexpr std::common_type_t<A, B> Max(const A X, const B Y)
    {
        using R = std::common_type_t<A, B>;
        return Max<R>(R(X), R(Y));
    }
    template <typename T>
    static constexpr T Min3(const T A, const T B, const T C)
    {
        return Min(Min(A, B), C);
    }
    template <typename T>
    static constexpr T Max3(const T A, const T B, const T C)
    {
        return Max(Max(A, B), C);
    }
    template <typename T>
    static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
    {
        // MinValue must not exceed MaxValue. Clamp(12, 0, 10) is not below 0 and not below 10, so
        // it gives 10. NaN fails both comparisons in the same way and comes out as MaxValue.
        return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
    }
    template <typename A, typename B, typename C>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C> &&
                 !(std::is_same_v<A, B> && std::is_same_v<B, C>))
    static constexpr std::common_type_t<A, B, C> Clamp(const A X, const B MinValue, const C MaxValue)
    {
        using R = std::common_type_t<A, B, C>;
        return Clamp<R>(R(X), R(MinValue), R(MaxValue));
    }
    template <typename T>
    static constexpr T Abs(const T A)
    {
        // The lowest value of a signed integer type has no positive counterpart, so integer
        // callers must keep it out.
        return (A < T(0)) ? -A : A;
    }
    template <typename T>
    static constexpr T Sign(const T A)
    {
        // NaN is neither above nor below zero and therefore gives 0.
        return (A > T(0)) ? T(1) : ((A < T(0)) ? T(-1) : T(0));
    }
    template <typename T>
    static constexpr T Square(const T A)
    {
        // Integers multiply in their own type, so an int32 above 46340 overflows.
        return A * A;
    }
    template <typename T>
    static constexpr T Cube(const T A)
    {
        return A * A * A;
    }

    // Roots, powers and trigonometry (radians).

#define VIMBEL_MATH_UNARY(Name, Expr) \
    static float Name(float V) { return Expr; } \
    static double Name(double V) { return Expr; } \
    template <typename T> \
        requires std::is_integral_v<T> \
    static double Name(T I) \
    { \
        return Name(double(I)); \
    }

    // Each use creates a float version, a double version and a template that sends integers to
    // double; without the template an int argument would be ambiguous. Asin and Acos clamp first,
    // so a dot product that rounding pushed to 1.0000001 gives an angle instead of NaN. The others
    // pass the library's results through: Sqrt(-1.0) is NaN and InvSqrt(0.0) is infinity.
    VIMBEL_MATH_UNARY(Sqrt, std::sqrt(V))
    VIMBEL_MATH_UNARY(InvSqrt, decltype(V)(1) / std::sqrt(V))
    VIMBEL_MATH_UNARY(Sin, std::sin(V))
    VIMBEL_MATH_UNARY(Cos, std::cos(V))
    VIMBEL_MATH_UNARY(Tan, std::tan(V))
    VIMBEL_MATH_UNARY(Asin, std::asin(Clamp<decltype(V)>(V, -1, 1)))
    VIMBEL_MATH_UNARY(Acos, std::acos(Clamp<decltype(V)>(V, -1, 1)))
    VIMBEL_MATH_UNARY(Atan, std::atan(V))
    VIMBEL_MATH_UNARY(Exp, std::exp(V))
    VIMBEL_MATH_UNARY(Exp2, std::exp2(V))
    VIMBEL_MATH_UNARY(Loge, std::log(V))
    VIMBEL_MATH_UNARY(Log2, std::log2(V))
#undef VIMBEL_MATH_UNARY

    static float Atan2(float Y, float X) { return std::atan2(Y, X); }
    // Y comes first. The signs of both arguments select the quadrant, so (1, -1) gives about
    // 2.356, which is 135 degrees, where Atan(Y / X) would give -45 degrees. X may be 0.
    static double Atan2(double Y, double X) { return std::atan2(Y, X); }
    template <typename A, typename B>
        requires CMixedArithmetic<A, B>
    static double Atan2(A Y, B X)
    {
        return std::atan2(double(Y), double(X));
    }
    // A negative A with a fractional B has no real result and gives NaN.
    static float Pow(float A, float B) { return std::pow(A, B); }
    static double Pow(double A, double B) { return std::pow(A, B); }
    template <typename A, typename B>
        requires CMixedArithmetic<A, B>
    static double Pow(A X, B Y)
    {
        return std::pow(double(X), double(Y));
    }
    // Change of base by dividing two natural logarithms. LogX(2, 8) is 3 only up to rounding, so
    // round the result before using it as an integer. A Base of 1 makes the divisor 0.
    static float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
    static double LogX(double Base, double Value) { return Loge(Value) / Loge(Base); }

    // Both pointers are written without a test, so neither may be null.
    static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
    {
        *ScalarSin = std::sin(Value);
        *ScalarCos = std::cos(Value);
    }
    static void SinCos(double* ScalarSin, double* ScalarCos, double Value)
    {
        *ScalarSin = std::sin(Value);
        *ScalarCos = std::cos(Value);
    }

    // X modulo Y with the sign of X; a zero Y is logged and gives 0.
    static float Fmod(float X, float Y)
    {
        // Near zero counts as zero: a Y of 1e-9 is reported and answered with 0, just like 0
        // itself. Without the early return std::fmod would yield NaN for a zero divisor.
        if (Abs(Y) <= UE_SMALL_NUMBER)
        {
            ReportFmodError(X, Y);
            return 0.f;
        }
        // The size of the result stays below that of Y: Fmod(-7, 3) is -1, not 2. Code that needs
        // a non-negative remainder adds Y afterwards, as ClampAxisDegrees does with its own fmod.
        return std::fmod(X, Y);
    }
    static double Fmod(double X, double Y)
    {
        if (Abs(Y) <= UE_DOUBLE_SMALL_NUMBER)
        {
            ReportFmodError(X, Y);
            return 0.0;
        }
        return std::fmod(X, Y);
    }
    template <typename A, typename B>
        requires CMixedArithmetic<A, B>
    static double Fmod(A X, B Y)
    {
        return Fmod(double(X), double(Y));
    }

    // Rounding.

    static constexpr int32 TruncToInt32(float F) { return int32(F); }
    // The cast drops the fraction towards zero, so -1.7 becomes -1. The value must fit the result
    // type, because converting NaN or an out-of-range value is undefined in C++. The same holds
    // for the floor, ceil and round versions that return integers.
    static constexpr int32 TruncToInt32(double F) { return int32(F); }
    static constexpr int64 TruncToInt64(double F) { return int64(F); }
    static constexpr int32 TruncToInt(float F) { return TruncToInt32(F); }
    // Double input returns int64 while float input returns int32, so changing an argument's type
    // also changes the type of the result. FloorToInt, CeilToInt and RoundToInt follow the same
    // rule.
    static constexpr int64 TruncToInt(double F) { return TruncToInt64(F); }
    static float TruncToFloat(float F) { return std::trunc(F); }
    static double TruncToDouble(double F) { return std::trunc(F); }
    // A double keeps its precision under this name too; only the float overload returns float.
    static double TruncToFloat(double F) { return std::trunc(F); }

    // The floor must come before the cast, which alone would turn -1.2 into -1 instead of -2.
    static int32 FloorToInt32(float F) { return int32(std::floor(F)); }
    static int32 FloorToInt32(double F) { return int32(std::floor(F)); }
    static int64 FloorToInt64(double F) { return int64(std::floor(F)); }
    static int32 FloorToInt(float F) { return FloorToInt32(F); }
    static int64 FloorToInt(double F) { return FloorToInt64(F); }
    static float FloorToFloat(float F) { return std::floor(F); }
    static double FloorToDouble(double F) { return std::floor(F); }
    static double FloorToFloat(double F) { return std::floor(F); }

    static int32 CeilToInt32(float F) { return int32(std::ceil(F)); }
    static int32 CeilToInt32(double F) { return int32(std::ceil(F)); }
    static int64 CeilToInt64(double F) { return int64(std::ceil(F)); }
    static int32 CeilToInt(float F) { return CeilToInt32(F); }
    static int64 CeilToInt(double F) { return CeilToInt64(F); }
    static float CeilToFloat(float F) { return std::ceil(F); }
    static double CeilToDouble(double F) { return std::ceil(F); }
    static double CeilToFloat(double F) { return std::ceil(F); }

    // Halves round up (towards +infinity), as in the engine.
    static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
    // Adding a half and flooring turns 2.5 into 3 and -2.5 into -2. std::round gives -3 for the
    // latter, so it is no replacement here.
    static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
    static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }
    static int32 RoundToInt(float F) { return RoundToInt32(F); }
    static int64 RoundToInt(double F) { return RoundToInt64(F); }
    static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
    static double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }
    static double RoundToFloat(double F) { return FloorToDouble(F + 0.5); }

    // Value - floor(Value): always in [0, 1).
    static float Frac(float Value) { return Value - FloorToFloat(Value); }
    // For -1.25 the floor is -2 and the result 0.75, so the pattern repeats evenly across zero.
    static double Frac(double Value) { return Value - FloorToDouble(Value); }
    // Value - trunc(Value): keeps the sign of Value.
    static float Fractional(float Value) { return Value - TruncToFloat(Value); }
    // For -1.25 this gives -0.25, where Frac gives 0.75.
    static double Fractional(double Value) { return Value - TruncToDouble(Value); }

    // Comparisons and classification.

    static bool IsNearlyEqual(float A, float B, float Tolerance = UE_SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
    // The tolerance is an absolute distance and does not grow with the values. Neighbouring floats
    // around 1 are about 6e-8 or more apart, so in the float version the default of 1e-8 amounts
    // to exact equality there; pass a larger one for computed floats. A NaN on either side gives
    // false.
    static bool IsNearlyEqual(double A, double B, double Tolerance = UE_DOUBLE_SMALL_NUMBER)
    {
        return Abs(A - B) <= Tolerance;
    }
    template <typename A, typename B>
        requires CMixedArithmetic<A, B>
    static bool IsNearlyEqual(A X, B Y, double Tolerance = UE_DOUBLE_SMALL_NUMBER)
    {
        // Widening comes before the subtraction: 0.1f and 0.1 differ by about 1.5e-9 as doubles,
        // which the default accepts.
        return Abs(double(X) - double(Y)) <= Tolerance;
    }
    static bool IsNearlyZero(float Value, float Tolerance = UE_SMALL_NUMBER) { return Abs(Value) <= Tolerance; }
    static bool IsNearlyZero(double Value, double Tolerance = UE_DOUBLE_SMALL_NUMBER)
    {
        return Abs(Value) <= Tolerance;
    }
    static bool IsNaN(float A) { return std::isnan(A); }
    static bool IsNaN(double A) { return std::isnan(A); }
    static bool IsFinite(float A) { return std::isfinite(A); }
    static bool IsFinite(double A) { return std::isfinite(A); }
    template <typename T>
    static constexpr bool IsPowerOfTwo(T Value)
    {
        // A power of two has a single set bit, and subtracting 1 flips it and all bits below: 8 &
        // 7 is 0, but 6 & 5 is 4. The first test is needed because 0 would pass the second.
        return Value > 0 && (Value & (Value - 1)) == 0;
    }
    // Comparand >= 0 ? ValueGEZero : ValueLTZero.
    template <typename T>
    static constexpr T FloatSelect(T Comparand, T ValueGEZero, T ValueLTZero)
    {
        // NaN fails the test and selects ValueLTZero, while -0.0 counts as zero and selects
        // ValueGEZero.
        return Comparand >= T(0) ? ValueGEZero : ValueLTZero;
    }

    // Angles.

    static constexpr float DegreesToRadians(float DegVal) { return DegVal * (UE_PI / 180.f); }
    static constexpr double DegreesToRadians(double DegVal) { return DegVal * (UE_DOUBLE_PI / 180.0); }
    // Integers need their own overload, since an int converts equally well to float and double and
    // the call would be ambiguous.
    template <typename T>
        requires std::is_integral_v<T>
    static constexpr double DegreesToRadians(T DegVal)
    {
        return double(DegVal) * (UE_DOUBLE_PI / 180.0);
    }
    static constexpr float RadiansToDegrees(float RadVal) { return RadVal * (180.f / UE_PI); }
    static constexpr double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / UE_DOUBLE_PI); }
    template <typename T>
        requires std::is_integral_v<T>
    static constexpr double RadiansToDegrees(T RadVal)
    {
        return double(RadVal) * (180.0 / UE_DOUBLE_PI);
    }

    // Into [-180, 180].
    template <typename T>
    static T UnwindDegrees(T A)
    {
        using R = TMathReal<T>;
        // Integer angles are computed in double and cast back at the end.
        R Angle = R(A);
        if (Angle > R(180) || Angle < R(-180))
        {
            // Bounds the loops below. For a huge angle, subtracting 360 would not change the value
            // at all and the loop would never end. An infinite angle becomes NaN here, which fails
            // both loop tests and is returned.
            Angle = std::fmod(Angle, R(360));
        }
        // After fmod the angle lies between -360 and 360, so at most one step is taken: 540 was
        // reduced to 180 and stays, while 190 becomes -170.
        while (Angle > R(180))
        {
            Angle -= R(360);
        }
        while (Angle < R(-180))
        {
            Angle += R(360);
        }
        return T(Angle);
    }
    // Into [-PI, PI].
    template <typename T>
    static T UnwindRadians(T A)
    {
        using R = TMathReal<T>;
        // Pi in the working precision, so float angles are compared with and reduced by float
        // values. Both limits are returned unchanged.
        const R Pi = R(UE_DOUBLE_PI);
        R Angle = R(A);
        if (Angle > Pi || Angle < -Pi)
        {
            Angle = std::fmod(Angle, R(2) * Pi);
        }
        while (Angle > Pi)
        {
            Angle -= R(2) * Pi;
        }
        while (Angle < -Pi)
        {
            Angle += R(2) * Pi;
        }
        return T(Angle);
    }
    // Clamps an angle into the arc from MinAngleDegrees to MaxAngleDegrees (going
    // counter-clockwise, so the arc may wrap); the result lies in (-180, 180].
    template <typename T>
    static T ClampAngle(T AngleDegrees, T MinAngleDegrees, T MaxAngleDegrees)
    {
        // Works with half the arc's width and its centre, so an arc across 180 needs no special
        // case. For 170 to -170 the difference -340 becomes 20, MaxDelta is 10 and the centre is
        // 180.
        const T MaxDelta = ClampAxisDegrees(MaxAngleDegrees - MinAngleDegrees) * T(0.5);
        const T RangeCenter = ClampAxisDegrees(MinAngleDegrees + MaxDelta);
        // The signed short way from the centre. With the arc above, an angle of 150 lies at -30,
        // which is below -10, so the result is 180 - 10 = 170.
        const T DeltaFromCenter = NormalizeAxisDegrees(AngleDegrees - RangeCenter);
        if (DeltaFromCenter > MaxDelta)
        {
            return NormalizeAxisDegrees(RangeCenter + MaxDelta);
        }
        if (DeltaFromCenter < -MaxDelta)
        {
            return NormalizeAxisDegrees(RangeCenter - MaxDelta);
        }
        return NormalizeAxisDegrees(AngleDegrees);
    }
    template <typename A, typename B, typename C>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C> &&
                 !(std::is_same_v<A, B> && std::is_same_v<B, C>))
    static double ClampAngle(A AngleDegrees, B MinAngleDegrees, C MaxAngleDegrees)
    {
        return ClampAngle<double>(double(AngleDegrees), double(MinAngleDegrees), double(MaxAngleDegrees));
    }
    // Shortest signed difference A2 - A1 in degrees, in [-180, 180].
    template <typename T>
    static T FindDeltaAngleDegrees(T A1, T A2)
    {
        // From 170 to -170 the raw difference is -340, which unwinds to 20: the turn crosses 180
        // instead of going back through 0.
        return UnwindDegrees(A2 - A1);
    }

    // Interpolation.

    // A + Alpha * (B - A); rotators take the short way round and quaternions slerp.
    template <typename T, typename U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        if constexpr (std::is_same_v<T, FRotator>)
        {
            // The difference is normalised before scaling. Otherwise a yaw going from 170 to -170
            // would turn by -340 degrees.
            return A + (B - A).GetNormalized() * Alpha;
        }
        else if constexpr (std::is_same_v<T, FQuat>)
        {
            // Blending the four components linearly would not keep a rotation at unit length.
            return T::Slerp(A, B, Alpha);
        }
        else
        {
            // Alpha is not clamped, so Lerp(10.0, 20.0, 1.5) extrapolates to 25. The cast
            // truncates for integer types: Lerp(0, 5, 0.5) is 2.
            return T(A + Alpha * (B - A));
        }
    }
    template <typename A, typename B, typename U>
        requires(CMixedArithmetic<A, B> && std::is_arithmetic_v<U>)
    static constexpr double Lerp(const A X, const B Y, const U Alpha)
    {
        // Two equal explicit types fail this overload's constraint, so the general template above
        // is chosen.
        return Lerp<double, double>(double(X), double(Y), double(Alpha));
    }
    // Where Value lies between A and B: 0 at A, 1 at B (unclamped).
    template <typename T>
    static constexpr T GetRangePct(T MinValue, T MaxValue, T Value)
    {
        const T Divisor = MaxValue - MinValue;
        // An empty range would divide by zero, so it acts as a step: 1 from MaxValue upwards, 0
        // below.
        if (Divisor == T(0))
        {
            return (Value >= MaxValue) ? T(1) : T(0);
        }
        // A reversed range works too: for 20 to 10, the value 15 gives -5 / -10 = 0.5.
        return (Value - MinValue) / Divisor;
    }
    static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
    static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange,
                                               double Value);
    template <typename T>
    static constexpr T SmoothStep(T A, T B, T X)
    {
        // These two tests also cover A == B: every ordinary X is then either below A or at least
        // B, so the division is not reached.
        if (X < A)
        {
            return T(0);
        }
        if (X >= B)
        {
            return T(1);
        }
        const T Fraction = (X - A) / (B - A);
        // The slope is 0 at both ends, so the curve starts and stops gently. For A = 0, B = 10, X
        // = 2.5 the fraction is 0.25 and the result 0.0625 * 2.5 = 0.15625.
        return Fraction * Fraction * (T(3) - T(2) * Fraction);
    }

    // Moves Current towards Target by the fraction Clamp(DeltaTime * InterpSpeed, 0, 1);
    // a speed of 0 or less, or a remaining squared distance below 1e-8, gives Target.
    template <typename T1, typename T2 = T1, typename T3 = T2, typename T4 = T3>
    static auto FInterpTo(T1 Current, T2 Target, T3 DeltaTime, T4 InterpSpeed)
    {
        using RetType = decltype(T1() * T2() * T3() * T4());
        if (InterpSpeed <= 0)
        {
            return static_cast<RetType>(Target);
        }
        const RetType Dist = Target - Current;
        // The squared test means the snap happens within about 1e-4 of Target. Without it the
        // value would keep covering a fraction of the rest and approach Target without a definite
        // arrival.
        if (Square(Dist) < UE_SMALL_NUMBER)
        {
            return static_cast<RetType>(Target);
        }
        // The upper limit of 1 prevents overshoot on a long frame. From 0 to 100 with DeltaTime
        // 0.1 and InterpSpeed 5 the fraction is 0.5, so calls give 50, then 75: the movement slows
        // as it nears Target.
        const RetType DeltaMove = Dist * Clamp<RetType>(DeltaTime * InterpSpeed, RetType(0), RetType(1));
        return static_cast<RetType>(Current + DeltaMove);
    }
    // Moves Current towards Target by at most DeltaTime * InterpSpeed.
    template <typename T1, typename T2 = T1, typename T3 = T2, typename T4 = T3>
    static auto FInterpConstantTo(T1 Current, T2 Target, T3 DeltaTime, T4 InterpSpeed)
    {
        using RetType = decltype(T1() * T2() * T3() * T4());
        const RetType Dist = Target - Current;
        if (Square(Dist) < UE_SMALL_NUMBER)
        {
            return static_cast<RetType>(Target);
        }
        // The step does not depend on the distance, so the speed is constant. A speed of 0 makes
        // it 0 and leaves Current in place, whereas FInterpTo jumps to Target.
        const RetType Step = InterpSpeed * DeltaTime;
        // The clamp keeps the direction and stops at Target. From 10 to 0 with a step of 2, Dist
        // is -10, is limited to -2 and gives 8.
        return static_cast<RetType>(Current + Clamp<RetType>(Dist, -Step, Step));
    }
    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
    static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime,
                                     float InterpSpeed);
    static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime,
                                      float InterpSpeed);
    // A zero DeltaTime or Current == Target gives Current; otherwise a speed of 0 or less
    // gives Target, else Current moves by the normalised difference times
    // Clamp(DeltaTime * InterpSpeed, 0, 1) and the result is normalised.
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
    static FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime,
                                      float InterpSpeed);
    static FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);
    static FLinearColor CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime,
                                  float InterpSpeed);

    // Noise and random numbers.

    // Smooth gradient noise: 0 at every integer, values within [-1, 1], continuous.
    static float PerlinNoise1D(float Value);

    // Reseeds the sequence for the whole program. SRandInit and SRand use the same sequence, so
    // they offer no separate stream.
    static void RandInit(int32 Seed) { std::srand(unsigned(Seed)); }
    static void SRandInit(int32 Seed) { RandInit(Seed); }
    static int32 Rand() { return std::rand(); }
    // The largest 24-bit value. A float represents whole numbers of this size exactly, so neither
    // the masked value nor the divisor is rounded. The mask also removes the sign bit, so a
    // negative raw value still lands in range.
    static constexpr int32 RandMax24 = 0x00FFFFFF;
    // The low 24 bits of a raw rand() value scaled to [0, 1].
    static constexpr float FRandFromRaw(int32 RawRand) { return float(RawRand & RandMax24) / float(RandMax24); }
    static float FRand() { return FRandFromRaw(Rand()); }
    static float SRand() { return FRand(); }
    // An integer in [0, A - 1]; 0 when A <= 0.
    static constexpr int32 RandHelperFromRaw(int32 RawRand, int32 A)
    {
        // The fraction can be exactly 1, which would give A itself, so Min brings it back: for A =
        // 6 a fraction of 1 gives 6 and then 5.
        return A > 0 ? Min(TruncToInt(FRandFromRaw(RawRand) * float(A)), A - 1) : 0;
    }
    // The draw happens before A is looked at, so the sequence advances even when A is 0.
    static int32 RandHelper(int32 A) { return RandHelperFromRaw(Rand(), A); }
    // An integer in [Min, Max], both included.
    static constexpr int32 RandRangeFromRaw(int32 RawRand, int32 Min, int32 Max)
    {
        // Counts both ends: 3 to 7 gives 5 values, the helper returns 0 to 4, and adding Min
        // restores 3 to 7. If Max is below Min the count is not positive and the result is Min.
        // The span must fit in an int32.
        const int32 Range = (Max - Min) + 1;
        return Min + RandHelperFromRaw(RawRand, Range);
    }
    static int32 RandRange(int32 Min, int32 Max) { return RandRangeFromRaw(Rand(), Min, Max); }
    static float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
    // The random factor is a float, so a double range gets no finer steps than a float one. Both
    // ends can occur.
    static double FRandRange(double InMin, double InMax) { return InMin + (InMax - InMin) * double(FRand()); }
    // The argument types decide the kind of result: RandRange(0, 1) yields 0 or 1, while
    // RandRange(0.f, 1.f) yields fractions.
    static float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
    static double RandRange(double InMin, double InMax) { return FRandRange(InMin, InMax); }
    static bool RandBool() { return RandRange(0, 1) == 1; }
    // A uniformly distributed unit vector.
    static FVector VRand();

private:
    // Takes doubles so that both Fmod versions can share it; a float widens without loss.
    static void ReportFmodError(double X, double Y);

    // Brings an angle to the range from 0 up to 360. The remainder keeps the sign of its input, so
    // a negative one is shifted by a full turn: -90 becomes 270.
    template <typename T>
    static T ClampAxisDegrees(T Angle)
    {
        Angle = T(std::fmod(TMathReal<T>(Angle), TMathReal<T>(360)));
        if (Angle < T(0))
        {
            Angle += T(360);
        }
        return Angle;
    }
    // Goes through the 0 to 360 form first, so one subtraction is enough: 270 becomes -90. Here
    // -180 becomes 180, whereas UnwindDegrees leaves it at -180.
    template <typename T>
    static T NormalizeAxisDegrees(T Angle)
    {
        Angle = ClampAxisDegrees(Angle);
        if (Angle > T(180))
        {
            Angle -= T(360);
        }
        return Angle;
    }
};
