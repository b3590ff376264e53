// FVector: a 3D vector of doubles in the engine's frame (left-handed, +X forward,
// +Y right, +Z up; one unit is a centimetre). Arithmetic is component-wise;
// operator| is the dot product and operator^ the cross product. The safe normals
// never divide by (nearly) zero: a vector shorter than the tolerance normalises to
// the zero vector, and callers that need a direction check for that.
// FVector3f is the single-precision vector for packed data; it converts explicitly.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Axis.h"
#include "Math/Vector2D.h"

// Carries positions, directions and extents as three doubles that start at zero, with the algebra
// on them as small functions that mainly return new values. Sizes, projections and plane tests are
// dot products underneath. Directions follow a fixed path: the safe normals yield a unit vector or
// zero, and the projection, mirror and rotation helpers then take unit vectors without checking
// them. Named constants and the conversions from FVector3f and to FVector2D are defined after the
// struct, because they need complete types.
struct FVector
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    // Only declared here, because a struct cannot hold a constexpr object of its own, still
    // incomplete type. The definitions below the struct add constexpr.
    static const FVector ZeroVector;
    static const FVector OneVector;
    static const FVector UpVector;
    static const FVector DownVector;
    static const FVector ForwardVector;
    static const FVector BackwardVector;
    static const FVector RightVector;
    static const FVector LeftVector;
    static const FVector XAxisVector;
    static const FVector YAxisVector;
    static const FVector ZAxisVector;

    constexpr FVector() = default;
    // Explicit, so a plain number does not silently turn into a vector with three equal
    // components.
    explicit constexpr FVector(double InF) : X(InF), Y(InF), Z(InF) {}
    constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
    constexpr FVector(const FVector2D V, double InZ) : X(V.X), Y(V.Y), Z(InZ) {}
    explicit constexpr FVector(EForceInit) {}
    // The member initialisers still run, so this constructor also leaves X, Y and Z at 0.
    explicit FVector(ENoInit) {}
    explicit FVector(const FVector3f& V);
    // Drops W; defined with FVector4.
    FVector(const FVector4& V);
    explicit FVector(const FIntPoint& P) : X(double(P.X)), Y(double(P.Y)), Z(0.0) {}

    // Arithmetic.

    constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
    // Zero components in V are not caught: they give infinity, or NaN for 0 / 0.
    constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
    constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
    // The constraint limits this to plain numbers, so multiplying by another vector still picks
    // the component-wise operator.
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector operator*(FArg Scale) const
    {
        return FVector(X * double(Scale), Y * double(Scale), Z * double(Scale));
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector operator/(FArg Scale) const
    {
        // One division and three multiplications. The last bit can differ from dividing each
        // component directly. A zero Scale gives an infinite RScale, which turns non-zero
        // components into infinity and zero ones into NaN.
        const double RScale = 1.0 / double(Scale);
        return FVector(X * RScale, Y * RScale, Z * RScale);
    }
    // Adds the number to each component, so (1, 2, 3) + 1 is (2, 3, 4). It does not lengthen the
    // vector along its own direction.
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector operator+(FArg Bias) const
    {
        return FVector(X + double(Bias), Y + double(Bias), Z + double(Bias));
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    constexpr FVector operator-(FArg Bias) const
    {
        return FVector(X - double(Bias), Y - double(Bias), Z - double(Bias));
    }
    FVector& operator+=(const FVector& V)
    {
        X += V.X;
        Y += V.Y;
        Z += V.Z;
        return *this;
    }
    FVector& operator-=(const FVector& V)
    {
        X -= V.X;
        Y -= V.Y;
        Z -= V.Z;
        return *this;
    }
    FVector& operator*=(const FVector& V)
    {
        X *= V.X;
        Y *= V.Y;
        Z *= V.Z;
        return *this;
    }
    FVector& operator/=(const FVector& V)
    {
        X /= V.X;
        Y /= V.Y;
        Z /= V.Z;
        return *this;
    }
    // Scale is a copy, so V *= V.X multiplies all three components by the old X even though X
    // changes first.
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FVector& operator*=(FArg Scale)
    {
        X *= double(Scale);
        Y *= double(Scale);
        Z *= double(Scale);
        return *this;
    }
    template <typename FArg>
        requires std::is_arithmetic_v<FArg>
    FVector& operator/=(FArg Scale)
    {
        const double RScale = 1.0 / double(Scale);
        X *= RScale;
        Y *= RScale;
        Z *= RScale;
        return *this;
    }

    // Perpendicular to both inputs: (1, 0, 0) ^ (0, 1, 0) is (0, 0, 1). Swapping the operands
    // flips the sign, and parallel inputs give the zero vector.
    constexpr FVector operator^(const FVector& V) const
    {
        return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
    }
    // In C++ both | and ^ bind more loosely than +, - and the comparisons, so expressions need
    // parentheses: write (A | B) > 0.0, because A | B > 0.0 compares B first.
    constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
    static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
    FVector Cross(const FVector& V) const { return *this ^ V; }
    double Dot(const FVector& V) const { return *this | V; }

    // Exact comparison; use Equals for a tolerance.
    constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    // Spelled out as the opposite of ==, so a NaN component makes a vector unequal even to itself.
    constexpr bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }
    // Each axis is tested alone, so the accepted region is a cube, not a sphere: a difference of
    // 0.00009 on all three axes passes, though the distance is about 0.00016. NaN gives false.
    bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance;
    }
    bool AllComponentsEqual(double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        // All three pairs are needed, because closeness does not carry over: with 0, 0.00008 and
        // 0.00016 both neighbouring pairs pass, but X and Z are too far apart.
        return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
    }

    // Returns a reference into the vector, so it can be assigned through and is valid only as long
    // as the vector lives. Index must be 0, 1 or 2.
    double& operator[](int32 Index)
    {
        check(Index >= 0 && Index < 3);
        return Index == 0 ? X : (Index == 1 ? Y : Z);
    }
    double operator[](int32 Index) const
    {
        check(Index >= 0 && Index < 3);
        return Index == 0 ? X : (Index == 1 ? Y : Z);
    }
    double& Component(int32 Index) { return (*this)[Index]; }
    double Component(int32 Index) const { return (*this)[Index]; }
    double GetComponentForAxis(EAxis::Type Axis) const
    {
        switch (Axis)
        {
        case EAxis::X:
            return X;
        case EAxis::Y:
            return Y;
        case EAxis::Z:
            return Z;
        // An axis other than X, Y or Z reads as 0 here and is ignored by SetComponentForAxis;
        // neither reports it.
        default:
            return 0.0;
        }
    }
    void SetComponentForAxis(EAxis::Type Axis, double Component)
    {
        switch (Axis)
        {
        case EAxis::X:
            X = Component;
            break;
        case EAxis::Y:
            Y = Component;
            break;
        case EAxis::Z:
            Z = Component;
            break;
        default:
            break;
        }
    }
    void Set(double InX, double InY, double InZ)
    {
        X = InX;
        Y = InY;
        Z = InZ;
    }

    // Sizes and distances.

    double Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
    double Length() const { return Size(); }
    // Saves the square root. To test against a radius, compare with its square: a size below 5 is
    // a squared size below 25.
    constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
    constexpr double SquaredLength() const { return SizeSquared(); }
    double Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
    constexpr double SizeSquared2D() const { return X * X + Y * Y; }
    static double Dist(const FVector& V1, const FVector& V2) { return (V2 - V1).Size(); }
    static double Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
    // A squared distance, so limits must be squared as well before comparing.
    static constexpr double DistSquared(const FVector& V1, const FVector& V2) { return (V2 - V1).SizeSquared(); }
    static double DistXY(const FVector& V1, const FVector& V2) { return (V2 - V1).Size2D(); }
    static double Dist2D(const FVector& V1, const FVector& V2) { return DistXY(V1, V2); }
    static constexpr double DistSquaredXY(const FVector& V1, const FVector& V2)
    {
        return (V2 - V1).SizeSquared2D();
    }
    static constexpr double DistSquared2D(const FVector& V1, const FVector& V2) { return DistSquaredXY(V1, V2); }

    constexpr double GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
    // Finds the largest magnitude, not the largest value: (-5, 2, 3) gives 5, where GetMax gives
    // 3.
    constexpr double GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
    constexpr double GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
    constexpr double GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
    constexpr FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
    // Works per axis, so the result can match neither input: (1, 5, 3) and (2, 4, 6) give (1, 4,
    // 3). Together with ComponentMax this can grow the corners of a bounding box.
    constexpr FVector ComponentMin(const FVector& V) const
    {
        return FVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z));
    }
    constexpr FVector ComponentMax(const FVector& V) const
    {
        return FVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z));
    }
    static constexpr FVector Min(const FVector& A, const FVector& B) { return A.ComponentMin(B); }
    static constexpr FVector Max(const FVector& A, const FVector& B) { return A.ComponentMax(B); }
    // +1 for components >= 0, -1 otherwise.
    constexpr FVector GetSignVector() const
    {
        // A zero component gives 1, unlike FMath::Sign, so the result has no zeros and multiplying
        // by it never erases an axis.
        return FVector(FMath::FloatSelect(X, 1.0, -1.0), FMath::FloatSelect(Y, 1.0, -1.0),
                       FMath::FloatSelect(Z, 1.0, -1.0));
    }

    // Tests.

    bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
    // Tests the squared size and so avoids a root. The limit of 0.01 on the square accepts sizes
    // from about 0.995 to 1.005.
    bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_VECTOR_NORMALIZED; }
    // Stricter than IsNormalized: the default 1e-4 on the square allows the size to be off by only
    // about 0.00005.
    bool IsUnit(double LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(1.0 - SizeSquared()) < LengthSquaredTolerance;
    }
    // Infinite components also count, so false means that all three are finite numbers.
    bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }
    bool IsUniform(double Tolerance = UE_KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }

    // Normals.

    // Unit vector in this direction: returned unchanged when its squared size is
    // exactly 1, the zero vector when the squared size is below Tolerance.
    FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
    {
        const double SquareSum = X * X + Y * Y + Z * Z;
        // The shortcut skips the root and keeps an exact unit vector free of new rounding.
        if (SquareSum == 1.0)
        {
            return *this;
        }
        // Tolerance is compared with the squared size, so the default 1e-8 is a length of about
        // 1e-4. A vector (0.00005, 0, 0) has the square 2.5e-9 and becomes zero.
        if (SquareSum < Tolerance)
        {
            return ZeroVector;
        }
        // For (3, 4, 0) the sum is 25 and Scale 0.2, giving (0.6, 0.8, 0).
        const double Scale = FMath::InvSqrt(SquareSum);
        return FVector(X * Scale, Y * Scale, Z * Scale);
    }
    // As GetSafeNormal, in the XY plane only (Z of the result is 0).
    FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER) const
    {
        const double SquareSum = X * X + Y * Y;
        if (SquareSum == 1.0)
        {
            // An XY part of unit size may still carry a height, which has to be cleared: (1, 0, 5)
            // becomes (1, 0, 0).
            return Z == 0.0 ? *this : FVector(X, Y, 0.0);
        }
        // A vertical vector such as (0, 0, 10) ends here, because only X and Y are counted.
        if (SquareSum < Tolerance)
        {
            return ZeroVector;
        }
        const double Scale = FMath::InvSqrt(SquareSum);
        return FVector(X * Scale, Y * Scale, 0.0);
    }
    // The caller guarantees a non-zero vector.
    FVector GetUnsafeNormal() const
    {
        // For a zero vector the scale is infinite, and 0 times infinity makes all three components
        // NaN.
        const double Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
        return FVector(X * Scale, Y * Scale, Z * Scale);
    }
    // Normalises in place when the squared size is above Tolerance; otherwise leaves
    // the vector alone and returns false.
    bool Normalize(double Tolerance = UE_SMALL_NUMBER)
    {
        const double SquareSum = X * X + Y * Y + Z * Z;
        // On failure the short vector is kept, not zeroed, so callers must look at the return
        // value before treating it as a direction. A squared size exactly equal to Tolerance fails
        // here, while GetSafeNormal would still scale it.
        if (SquareSum > Tolerance)
        {
            const double Scale = FMath::InvSqrt(SquareSum);
            X *= Scale;
            Y *= Scale;
            Z *= Scale;
            return true;
        }
        return false;
    }
    void ToDirectionAndLength(FVector& OutDir, double& OutLength) const
    {
        // Written before the components are read again, so OutLength must not refer to a component
        // of this same vector.
        OutLength = Size();
        // Compares the length itself with 1e-8, not its square, so far shorter vectors still get a
        // direction here than from GetSafeNormal. When the direction is zero, OutLength still
        // holds the true length.
        if (OutLength > UE_SMALL_NUMBER)
        {
            const double OneOverLength = 1.0 / OutLength;
            OutDir = FVector(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
        }
        else
        {
            OutDir = ZeroVector;
        }
    }

    // Clamping.

    FVector BoundToCube(double Radius) const
    {
        return FVector(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius),
                       FMath::Clamp(Z, -Radius, Radius));
    }
    // Min must not exceed Max on any axis.
    FVector BoundToBox(const FVector& Min, const FVector& Max) const
    {
        return FVector(FMath::Clamp(X, Min.X, Max.X), FMath::Clamp(Y, Min.Y, Max.Y), FMath::Clamp(Z, Min.Z, Max.Z));
    }
    // Shortened to MaxSize when longer; a MaxSize below 1e-4 gives the zero vector.
    FVector GetClampedToMaxSize(double MaxSize) const
    {
        // Also catches negative limits, which would lose their sign when squared below.
        if (MaxSize < UE_KINDA_SMALL_NUMBER)
        {
            return ZeroVector;
        }
        const double VSq = SizeSquared();
        if (VSq > FMath::Square(MaxSize))
        {
            // Combines normalising and resizing in one factor, so the direction is kept. For (30,
            // 40, 0) and a MaxSize of 10 the factor is 10 / 50 = 0.2, giving (6, 8, 0).
            const double Scale = MaxSize * FMath::InvSqrt(VSq);
            return FVector(X * Scale, Y * Scale, Z * Scale);
        }
        return *this;
    }
    FVector GetClampedToSize(double Min, double Max) const
    {
        double VecSize = Size();
        // A vector of almost no length has no direction, so the result is zero even when Min is
        // positive. Otherwise (3, 4, 0) with limits 10 and 20 is stretched to (6, 8, 0).
        const FVector VecDir = (VecSize > UE_SMALL_NUMBER) ? (*this / VecSize) : ZeroVector;
        VecSize = FMath::Clamp(VecSize, Min, Max);
        return VecDir * VecSize;
    }

    // Projections and rotations.

    // This vector turned by AngleDeg degrees about the unit vector Axis (the same
    // sense as FQuat(Axis, angle)).
    FVector RotateAngleAxis(double AngleDeg, const FVector& Axis) const
    {
        return RotateAngleAxisRad(FMath::DegreesToRadians(AngleDeg), Axis);
    }
    // Axis must have unit size; another length would scale and distort the result. The products
    // below are shared entries of the rotation matrix, worked out once.
    FVector RotateAngleAxisRad(double AngleRad, const FVector& Axis) const
    {
        double S = 0.0;
        double C = 1.0;
        FMath::SinCos(&S, &C, AngleRad);
        const double XX = Axis.X * Axis.X;
        const double YY = Axis.Y * Axis.Y;
        const double ZZ = Axis.Z * Axis.Z;
        const double XY = Axis.X * Axis.Y;
        const double YZ = Axis.Y * Axis.Z;
        const double ZX = Axis.Z * Axis.X;
        const double XS = Axis.X * S;
        const double YS = Axis.Y * S;
        const double ZS = Axis.Z * S;
        const double OMC = 1.0 - C;
        // Each argument is one matrix row times this vector. Turning (1, 0, 0) by 90 degrees about
        // (0, 0, 1) has S = 1 and C = 0, so only OMC * XY + ZS = 1 survives and the result is (0,
        // 1, 0).
        return FVector((OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
                       (OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
                       (OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
    }
    // Dividing by the squared size lets A have any length except zero. Projecting (3, 4, 0) on
    // (10, 0, 0) gives the factor 30 / 100 and the result (3, 0, 0).
    FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / A.SizeSquared()); }
    // Leaves out that division, so Normal must have unit size.
    FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }
    // Takes away the part along MirrorNormal twice: once reaches the plane, twice the far side.
    // With the normal (0, 0, 1), (1, 0, -1) becomes (1, 0, 1). The normal must have unit size.
    FVector MirrorByVector(const FVector& MirrorNormal) const
    {
        return *this - MirrorNormal * (2.0 * (*this | MirrorNormal));
    }
    static FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
    {
        return V - V.ProjectOnToNormal(PlaneNormal);
    }
    // The distance is signed: positive on the side PlaneNormal points to, negative behind it.
    static double PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
    {
        return (Point - PlaneBase) | PlaneNormal;
    }
    // Walks back along the normal by the signed distance, so it works from both sides. The point
    // (1, 2, 5) over a plane at height 2 has distance 3 and lands on (1, 2, 2).
    static FVector PointPlaneProject(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
    {
        return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
    }
    // Both inputs must be unit vectors. The absolute value makes opposite directions count as
    // parallel too.
    static bool Parallel(const FVector& Normal1, const FVector& Normal2,
                         double ParallelCosineThreshold = UE_THRESH_NORMALS_ARE_PARALLEL)
    {
        return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
    }
    // For unit vectors the dot product is the cosine, so the default accepts about 1 degree either
    // side of a right angle.
    static bool Orthogonal(const FVector& Normal1, const FVector& Normal2,
                           double OrthogonalCosineThreshold = UE_THRESH_NORMALS_ARE_ORTHOGONAL)
    {
        return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
    }
    // Angle of the XY projection from +X, in radians.
    double HeadingAngle() const
    {
        // Flattening before normalising makes X the cosine of the heading. A vertical vector
        // becomes zero here, so its result is Acos(0), about 1.571.
        const FVector PlaneDir = FVector(X, Y, 0.0).GetSafeNormal();
        double Angle = FMath::Acos(PlaneDir.X);
        // Acos covers only 0 to pi, so the sign of Y tells left from right: (0, -1, 0) gives about
        // -1.571.
        if (PlaneDir.Y < 0.0)
        {
            Angle *= -1.0;
        }
        return Angle;
    }
    // B is passed by value and this vector is copied, so flattening and normalising leave the
    // caller's vectors alone. If either has almost no XY extent, Normalize leaves it short and the
    // result is close to 0.
    double CosineAngle2D(FVector B) const
    {
        FVector A(*this);
        A.Z = 0.0;
        B.Z = 0.0;
        A.Normalize();
        B.Normalize();
        return A | B;
    }

    // The rotator that points +X along this vector: yaw from atan2(Y, X), pitch from
    // atan2(Z, size in XY), roll 0, in degrees.
    FRotator ToOrientationRotator() const;
    FRotator Rotation() const;
    // The same orientation as a quaternion.
    FQuat ToOrientationQuat() const;
    // The two vectors that complete this unit vector to an orthonormal basis.
    void FindBestAxisVectors(FVector& Axis1, FVector& Axis2) const;

    // Keeps three decimals, so the text is for reading and cannot restore the exact values.
    FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z); }
};

// Inline lets many source files include this definition and share one object. Being constexpr, it
// has its value before any run-time initialiser uses it.
inline constexpr FVector FVector::ZeroVector(0.0, 0.0, 0.0);
inline constexpr FVector FVector::OneVector(1.0, 1.0, 1.0);
inline constexpr FVector FVector::UpVector(0.0, 0.0, 1.0);
inline constexpr FVector FVector::DownVector(0.0, 0.0, -1.0);
inline constexpr FVector FVector::ForwardVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::BackwardVector(-1.0, 0.0, 0.0);
inline constexpr FVector FVector::RightVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::LeftVector(0.0, -1.0, 0.0);
inline constexpr FVector FVector::XAxisVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::YAxisVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::ZAxisVector(0.0, 0.0, 1.0);

// Lets the number stand on the left, as in 2.0 * V, by forwarding to the member operator.
template <typename FArg>
    requires std::is_arithmetic_v<FArg>
constexpr FVector operator*(FArg Scale, const FVector& V)
{
    return V * Scale;
}

// Defined here because reading V needs the complete FVector. Z is dropped.
inline FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

// Mirrors the FVector operations needed for float data, and computes entirely in float. Moving
// between the two types has to be written out, so a loss of precision shows in the calling code.
struct FVector3f
{
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;

    static const FVector3f ZeroVector;
    static const FVector3f OneVector;
    static const FVector3f UpVector;
    static const FVector3f ForwardVector;
    static const FVector3f RightVector;

    constexpr FVector3f() = default;
    explicit constexpr FVector3f(float InF) : X(InF), Y(InF), Z(InF) {}
    constexpr FVector3f(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    explicit constexpr FVector3f(EForceInit) {}
    // Narrowing rounds to about seven significant digits: 16777217.0 becomes 16777216.f. Large
    // positions lose detail here.
    explicit constexpr FVector3f(const FVector& V) : X(float(V.X)), Y(float(V.Y)), Z(float(V.Z)) {}

    constexpr FVector3f operator+(const FVector3f& V) const { return FVector3f(X + V.X, Y + V.Y, Z + V.Z); }
    constexpr FVector3f operator-(const FVector3f& V) const { return FVector3f(X - V.X, Y - V.Y, Z - V.Z); }
    constexpr FVector3f operator*(const FVector3f& V) const { return FVector3f(X * V.X, Y * V.Y, Z * V.Z); }
    constexpr FVector3f operator-() const { return FVector3f(-X, -Y, -Z); }
    constexpr FVector3f operator*(float Scale) const { return FVector3f(X * Scale, Y * Scale, Z * Scale); }
    constexpr FVector3f operator/(float Scale) const
    {
        // As in FVector, a zero Scale is not caught and yields infinite or NaN components.
        const float RScale = 1.f / Scale;
        return FVector3f(X * RScale, Y * RScale, Z * RScale);
    }
    FVector3f& operator+=(const FVector3f& V)
    {
        X += V.X;
        Y += V.Y;
        Z += V.Z;
        return *this;
    }
    FVector3f& operator-=(const FVector3f& V)
    {
        X -= V.X;
        Y -= V.Y;
        Z -= V.Z;
        return *this;
    }
    FVector3f& operator*=(float Scale)
    {
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        return *this;
    }
    constexpr float operator|(const FVector3f& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
    constexpr FVector3f operator^(const FVector3f& V) const
    {
        return FVector3f(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
    }
    constexpr bool operator==(const FVector3f& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
    constexpr bool operator!=(const FVector3f& V) const { return !(*this == V); }
    bool Equals(const FVector3f& V, float Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance &&
               FMath::Abs(Z - V.Z) <= Tolerance;
    }
    bool IsNearlyZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
    }
    constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
    float Size() const { return FMath::Sqrt(SizeSquared()); }
    FVector3f GetSafeNormal(float Tolerance = UE_SMALL_NUMBER) const
    {
        const float SquareSum = SizeSquared();
        if (SquareSum == 1.f)
        {
            return *this;
        }
        // As in FVector, the tolerance applies to the squared size, so the default stands for a
        // length of about 1e-4.
        if (SquareSum < Tolerance)
        {
            return ZeroVector;
        }
        const float Scale = FMath::InvSqrt(SquareSum);
        return FVector3f(X * Scale, Y * Scale, Z * Scale);
    }
    FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z); }
};

inline constexpr FVector3f FVector3f::ZeroVector(0.f, 0.f, 0.f);
inline constexpr FVector3f FVector3f::OneVector(1.f, 1.f, 1.f);
inline constexpr FVector3f FVector3f::UpVector(0.f, 0.f, 1.f);
inline constexpr FVector3f FVector3f::ForwardVector(1.f, 0.f, 0.f);
inline constexpr FVector3f FVector3f::RightVector(0.f, 1.f, 0.f);

inline constexpr FVector3f operator*(float Scale, const FVector3f& V)
{
    return V * Scale;
}

// Placed last because it reads members of FVector3f. Widening is exact, so converting to FVector
// and back returns the same floats.
inline FVector::FVector(const FVector3f& V) : X(double(V.X)), Y(double(V.Y)), Z(double(V.Z)) {}
