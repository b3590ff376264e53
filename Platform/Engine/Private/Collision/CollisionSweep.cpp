/*
 * Finds where a moving point, sphere, box or capsule first touches one fixed convex target, or how
 * deep it overlaps it at the start. A query is checked, then moved into the target's rotated
 * frame, where the scale is already part of the sizes. The start is classified first, and just a
 * clear start is swept: in closed form for a sphere against a box, sphere or capsule, by an
 * iterative GJK ray cast otherwise. The local hit is then turned back to world space. Overlap
 * queries are sweeps of zero length, and no state is kept between queries.
 */
#include "Collision/CollisionSweep.h"

#include <cmath>
#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogCollision, Log, All);

using CollisionSweep::GjkTolerance;
using CollisionSweep::TouchTolerance;

namespace
{
    // Near-zero cutoff for lengths. Squared lengths are compared with its square, volumes with its
    // cube and squared triangle normals with its fourth power, to match their dimensions.
    constexpr double Tiny = 1.e-12;
    // Below this (uu) a point counts as lying on the shape for the iterative distance.
    constexpr double OnSurfaceDistance = 1.e-9;
    // A direction component below this (uu per sweep) moves nothing along its axis.
    constexpr double ParallelMotion = 1.e-18;
    // Bounds both GJK loops, so that rounding can't keep them running for ever.
    constexpr int32 MaxGjkIterations = 64;
    // Starting value for a search for the earliest hit: real times are at most 1, so the first one
    // found replaces it, and a value still above 1 means a miss.
    constexpr double NoHitTime = 2.0;
    // The ray cast stops once it is within GjkTolerance of the set. A start has to be ten times
    // further away than that to count as clear.
    constexpr double IterativeClearGap = 10.0 * GjkTolerance;

    double Dot(const FVector& A, const FVector& B)
    {
        return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
    }

    FVector Cross(const FVector& A, const FVector& B)
    {
        return FVector(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
    }

    FVector UnitAxis(int32 Axis, double Sign = 1.0)
    {
        FVector Result(0.0, 0.0, 0.0);
        Result[Axis] = Sign;
        return Result;
    }

    // Zero maps to +1, so a support mapping still picks a real corner or cap when the direction
    // has no component along an axis.
    double SignOf(double Value)
    {
        return Value < 0.0 ? -1.0 : 1.0;
    }

    bool IsFiniteVector(const FVector& V)
    {
        return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z);
    }

    bool IsFiniteQuat(const FQuat& Q)
    {
        return std::isfinite(Q.X) && std::isfinite(Q.Y) && std::isfinite(Q.Z) && std::isfinite(Q.W);
    }

    // The target in its rotated (but unscaled) frame, where its scale is folded into its sizes.
    enum class ELocalKind : uint8
    {
        Box,
        Sphere,
        Capsule,
        Ellipsoid,
        Cylinder,
        ScaledCapsule,
    };

    struct FLocalShape
    {
        ELocalKind Kind = ELocalKind::Box;
        // Box: half extents. Ellipsoid: semi-axes. Cylinder: radius along X, radius along Y, half height.
        FVector Extent = FVector(0.0, 0.0, 0.0);
        // ScaledCapsule: the scale that turns Radius and HalfSegment into the shape.
        FVector Scale = FVector(1.0, 1.0, 1.0);
        double Radius = 0.0;
        // Capsule and ScaledCapsule: half the length of the core segment along Z.
        double HalfSegment = 0.0;
    };

    struct FTargetFrame
    {
        FVector Origin = FVector(0.0, 0.0, 0.0);
        FQuat Rotation;
        FLocalShape Shape;

        FVector ToLocalPoint(const FVector& P) const { return Rotation.UnrotateVector(P - Origin); }
        FVector ToLocalVector(const FVector& V) const { return Rotation.UnrotateVector(V); }
        FVector ToWorldPoint(const FVector& P) const { return Rotation.RotateVector(P) + Origin; }
        FVector ToWorldVector(const FVector& V) const { return Rotation.RotateVector(V); }
    };

    // The tolerance is relative to the largest component. A scale of zero on all axes passes as 0
    // <= 0 and counts as uniform. Components must not be negative, which MakeFrame ensures with
    // Abs.
    bool IsUniform(const FVector& Scale)
    {
        const double Largest = FMath::Max3(Scale.X, Scale.Y, Scale.Z);
        const double Smallest = FMath::Min3(Scale.X, Scale.Y, Scale.Z);
        return Largest - Smallest <= 1.e-12 * Largest;
    }

    bool IsSize(double Value)
    {
        return std::isfinite(Value) && Value >= 0.0;
    }

    // Turns the target into a local shape plus the rotation and origin that lead to it. All size
    // fields are checked, even those the type doesn't use, so one bad unused size rejects the
    // target. On false, Out may be partly filled and must not be used.
    bool MakeFrame(const FCollisionGeometry& Target, const TCHAR* Query, FTargetFrame& Out)
    {
        const FVector Location = Target.Transform.GetLocation();
        const FVector RawScale = Target.Transform.GetScale3D();
        // These shapes are symmetric about their local planes, so a mirrored scale gives the same
        // solid; Abs keeps the scaled sizes from going negative.
        const FVector Scale(FMath::Abs(RawScale.X), FMath::Abs(RawScale.Y), FMath::Abs(RawScale.Z));
        const bool bSizesValid = IsSize(Target.BoxHalfExtent.X) && IsSize(Target.BoxHalfExtent.Y) &&
                                 IsSize(Target.BoxHalfExtent.Z) && IsSize(Target.Radius) && IsSize(Target.HalfHeight);
        if (!bSizesValid || !IsFiniteVector(Location) || !IsFiniteVector(Scale) ||
            !IsFiniteQuat(Target.Transform.GetRotation()))
        {
            UE_LOG(LogCollision, Warning, TEXT("%s: ignored a target with a negative or non-finite size or transform"),
                   Query);
            return false;
        }
        Out.Origin = Location;
        Out.Rotation = Target.Transform.GetRotation();
        FLocalShape& Shape = Out.Shape;
        switch (Target.Type)
        {
        case ECollisionGeometryType::Box:
            Shape.Kind = ELocalKind::Box;
            Shape.Extent = FVector(Target.BoxHalfExtent.X * Scale.X, Target.BoxHalfExtent.Y * Scale.Y,
                                   Target.BoxHalfExtent.Z * Scale.Z);
            break;
        case ECollisionGeometryType::Sphere:
            // A uniform scale keeps the sphere round and on the closed-form path. Otherwise it
            // becomes an ellipsoid: radius 50 with scale (1, 1, 2) gives semi-axes 50, 50 and 100.
            if (IsUniform(Scale))
            {
                Shape.Kind = ELocalKind::Sphere;
                Shape.Radius = Target.Radius * Scale.X;
            }
            else
            {
                Shape.Kind = ELocalKind::Ellipsoid;
                Shape.Extent = Scale * Target.Radius;
            }
            break;
        case ECollisionGeometryType::Capsule:
        {
            // The stored half height reaches to the tip of the cap, so the core is what remains
            // without the radius: half height 88 and radius 34 leave 54. The clamp covers a half
            // height smaller than the radius.
            const double HalfSegment = FMath::Max(Target.HalfHeight - Target.Radius, 0.0);
            if (IsUniform(Scale))
            {
                Shape.Kind = ELocalKind::Capsule;
                Shape.Radius = Target.Radius * Scale.X;
                Shape.HalfSegment = HalfSegment * Scale.X;
            }
            else
            {
                Shape.Kind = ELocalKind::ScaledCapsule;
                // Uneven scale turns the caps into half ellipsoids, which one radius can't
                // express, so the unscaled sizes and the scale are kept apart and combined in the
                // support mapping.
                Shape.Radius = Target.Radius;
                Shape.HalfSegment = HalfSegment;
                Shape.Scale = Scale;
            }
            break;
        }
        case ECollisionGeometryType::Cylinder:
            Shape.Kind = ELocalKind::Cylinder;
            // X and Y keep separate radii, so an unevenly scaled cylinder has an elliptical
            // section. There is no round special case; cylinders take the iterative path at any
            // scale.
            Shape.Extent = FVector(Target.Radius * Scale.X, Target.Radius * Scale.Y, Target.HalfHeight * Scale.Z);
            break;
        default:
            UE_LOG(LogCollision, Warning, TEXT("%s: ignored a target of unknown type %d"), Query,
                   static_cast<int32>(Target.Type));
            return false;
        }
        return true;
    }

    // Support mappings: the point of a shape furthest along V.

    FVector SupportEllipsoid(const FVector& Axes, const FVector& V)
    {
        // The furthest point is Axes * Axes * V divided by |Axes * V|. For axes (2, 1, 1) and V
        // (1, 1, 0), U is (2, 1, 0) with length 2.236, and the result is (1.789, 0.447, 0), which
        // lies on the surface.
        const FVector U(Axes.X * V.X, Axes.Y * V.Y, Axes.Z * V.Z);
        const double Length = U.Size();
        // V is zero or points along axes of no size. The centre is then as far along V as the rest
        // of the shape, and the division is avoided.
        if (Length <= Tiny)
        {
            return FVector(0.0, 0.0, 0.0);
        }
        return FVector(Axes.X * U.X, Axes.Y * U.Y, Axes.Z * U.Z) * (1.0 / Length);
    }

    // V need not have unit length, and a zero V still yields a point of the shape. GJK sees the
    // target through this mapping alone, so a new kind must return a true furthest point here or
    // distances and hits go wrong.
    FVector SupportLocal(const FLocalShape& Shape, const FVector& V)
    {
        switch (Shape.Kind)
        {
        case ELocalKind::Box:
            return FVector(SignOf(V.X) * Shape.Extent.X, SignOf(V.Y) * Shape.Extent.Y, SignOf(V.Z) * Shape.Extent.Z);
        case ELocalKind::Sphere:
        {
            const double Length = V.Size();
            return Length > Tiny ? V * (Shape.Radius / Length) : FVector(Shape.Radius, 0.0, 0.0);
        }
        case ELocalKind::Capsule:
        {
            const double Length = V.Size();
            const FVector Cap = Length > Tiny ? V * (Shape.Radius / Length) : FVector(Shape.Radius, 0.0, 0.0);
            // A capsule is a ball swept along its core segment, so its furthest point is the
            // ball's furthest point plus the segment's furthest end.
            return Cap + FVector(0.0, 0.0, SignOf(V.Z) * Shape.HalfSegment);
        }
        case ELocalKind::Ellipsoid:
            return SupportEllipsoid(Shape.Extent, V);
        case ELocalKind::Cylinder:
        {
            const double Ux = Shape.Extent.X * V.X;
            const double Uy = Shape.Extent.Y * V.Y;
            const double Length = std::sqrt(Ux * Ux + Uy * Uy);
            const double Z = SignOf(V.Z) * Shape.Extent.Z;
            // V runs along the axis, so the whole cap is equally far; its centre is used and the
            // division by zero avoided.
            if (Length <= Tiny)
            {
                return FVector(0.0, 0.0, Z);
            }
            return FVector(Shape.Extent.X * Ux / Length, Shape.Extent.Y * Uy / Length, Z);
        }
        case ELocalKind::ScaledCapsule:
            // The scale acts on the ball and the core separately, so the sum used for a plain
            // capsule holds with an ellipsoid in place of the ball.
            return SupportEllipsoid(Shape.Scale * Shape.Radius, V) +
                   FVector(0.0, 0.0, SignOf(V.Z) * Shape.HalfSegment * Shape.Scale.Z);
        }
        return FVector(0.0, 0.0, 0.0);
    }

    // Radius of a sphere about the local origin that holds the whole shape.
    double BoundingRadius(const FLocalShape& Shape)
    {
        switch (Shape.Kind)
        {
        case ELocalKind::Box:
            return Shape.Extent.Size();
        case ELocalKind::Sphere:
            return Shape.Radius;
        case ELocalKind::Capsule:
            return Shape.Radius + Shape.HalfSegment;
        case ELocalKind::Ellipsoid:
            return FMath::Max3(Shape.Extent.X, Shape.Extent.Y, Shape.Extent.Z);
        case ELocalKind::Cylinder:
            // The furthest point is on a rim, at the wider radius: radii 30 and 40 with half
            // height 30 give 50.
            return FVector(FMath::Max(Shape.Extent.X, Shape.Extent.Y), 0.0, Shape.Extent.Z).Size();
        case ELocalKind::ScaledCapsule:
            // An upper bound: it takes the largest scale for the caps even when that axis is not
            // the one the core runs along. Too large a bound merely costs a full test, while too
            // small a one would lose hits.
            return Shape.Radius * FMath::Max3(Shape.Scale.X, Shape.Scale.Y, Shape.Scale.Z) +
                   Shape.HalfSegment * Shape.Scale.Z;
        }
        return 0.0;
    }

    // Whether the segment S..S+D comes within Reach of the local origin.
    bool SegmentNearOrigin(const FVector& S, const FVector& D, double Reach)
    {
        const double LengthSq = D.SizeSquared();
        // T is the nearest point's place on the segment. S (-10, 3, 0) and D (20, 0, 0) give T 0.5
        // and the point (0, 3, 0), so a Reach of 3 is enough. A zero D leaves T at 0 and tests S
        // itself.
        const double T = LengthSq > 0.0 ? FMath::Clamp(-Dot(S, D) / LengthSq, 0.0, 1.0) : 0.0;
        return (S + D * T).SizeSquared() <= Reach * Reach;
    }

    // The signed distance from a point to a shape's surface: negative inside, with the
    // outward normal that leads out of (or away from) the shape and the surface point it
    // leads to.
    struct FSurfaceDistance
    {
        double Distance = 0.0;
        FVector Normal = FVector(0.0, 0.0, 1.0);
        FVector Closest = FVector(0.0, 0.0, 0.0);
    };

    FSurfaceDistance BoxDistance(const FVector& H, const FVector& P)
    {
        // Clamping each coordinate gives the nearest point of the solid box, which is P itself
        // when P is inside.
        const FVector Q(FMath::Clamp(P.X, -H.X, H.X), FMath::Clamp(P.Y, -H.Y, H.Y), FMath::Clamp(P.Z, -H.Z, H.Z));
        const FVector Delta = P - Q;
        const double Length = Delta.Size();
        // This cutoff is far below Tiny, so a point barely outside still gets its normal from its
        // own offset and not from the face search below.
        if (Length > Tiny * Tiny)
        {
            return {Length, Delta * (1.0 / Length), Q};
        }
        // Inside or on the surface: the nearest face is the way out.
        int32 Best = 0;
        // With H (10, 20, 30) and P (4, 18, 0) the depths are 6, 2 and 30, so Y wins: distance -2,
        // normal +Y, closest point (4, 20, 0). On a tie the lower axis stays.
        double BestDepth = H.X - FMath::Abs(P.X);
        for (int32 Axis = 1; Axis < 3; ++Axis)
        {
            const double Depth = H[Axis] - FMath::Abs(P[Axis]);
            if (Depth < BestDepth)
            {
                BestDepth = Depth;
                Best = Axis;
            }
        }
        const double Sign = SignOf(P[Best]);
        FVector Closest = P;
        Closest[Best] = Sign * H[Best];
        return {-BestDepth, UnitAxis(Best, Sign), Closest};
    }

    FSurfaceDistance SphereDistance(double Radius, const FVector& P)
    {
        const double Length = P.Size();
        // At the centre no direction is shorter than another, so +Z is picked to keep the normal
        // at unit length.
        const FVector Normal = Length > Tiny ? P * (1.0 / Length) : FVector(0.0, 0.0, 1.0);
        return {Length - Radius, Normal, Normal * Radius};
    }

    FSurfaceDistance CapsuleDistance(double Radius, double HalfSegment, const FVector& P)
    {
        // The nearest core point reduces the capsule to a sphere around it. With radius 5, half
        // segment 10 and P (8, 0, 14), the core point is at Z 10, the offset is 8.94 long and the
        // distance 3.94.
        const FVector Core(0.0, 0.0, FMath::Clamp(P.Z, -HalfSegment, HalfSegment));
        const FVector Delta = P - Core;
        const double Length = Delta.Size();
        // On the core segment every sideways direction is a shortest way out.
        const FVector Normal = Length > Tiny ? Delta * (1.0 / Length) : FVector(1.0, 0.0, 0.0);
        return {Length - Radius, Normal, Core + Normal * Radius};
    }

    // Distance from P (inside) to the surface |X / Axes| = 1 along the unit direction N;
    // an axis of size 0 is left out of the surface's equation.
    double ExitAlong(const FVector& Axes, const FVector& P, const FVector& N)
    {
        // Putting P + t * N into the surface equation gives A * t * t + B * t + C = 0. C starts at
        // -1 and stays negative as long as P is inside.
        double A = 0.0;
        double B = 0.0;
        double C = -1.0;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            if (Axes[Axis] > Tiny)
            {
                const double InvSq = 1.0 / (Axes[Axis] * Axes[Axis]);
                A += N[Axis] * N[Axis] * InvSq;
                B += 2.0 * P[Axis] * N[Axis] * InvSq;
                C += P[Axis] * P[Axis] * InvSq;
            }
        }
        // P is on or beyond the surface, or N has no part along an axis that counts, so there is
        // no way left to travel.
        if (C >= 0.0 || A <= 0.0)
        {
            return 0.0;
        }
        const double Root = std::sqrt(B * B - 4.0 * A * C);
        // With C below 0 and A above 0 the roots have opposite signs, and the positive one is the
        // exit. Two forms of it avoid subtracting nearly equal numbers. For a circle of radius 5
        // with P at X 3 and N along +X: A 0.04, B 0.24, C -0.64, Root 0.4, giving an exit of 2.
        return B >= 0.0 ? (2.0 * C) / (-B - Root) : (-B + Root) / (2.0 * A);
    }

    // Leaving an ellipsoid (or, with a zero Z axis, an elliptical column) from inside:
    // along the gradient of its implicit surface, which is exact for a sphere or circle.
    FSurfaceDistance EllipsoidInterior(const FVector& Axes, const FVector& P, int32 NumAxes)
    {
        // NumAxes is 3 for an ellipsoid and 2 for the side of a cylinder, where Z must not
        // influence the choice of axis or the normal.
        int32 Thinnest = 0;
        for (int32 Axis = 1; Axis < NumAxes; ++Axis)
        {
            if (Axes[Axis] < Axes[Thinnest])
            {
                Thinnest = Axis;
            }
        }
        // The shape is flat along this axis, so the point is already on the surface: depth 0 with
        // a normal across the thin side. This also keeps zero axes out of the divisions below.
        if (Axes[Thinnest] <= Tiny)
        {
            const double Sign = SignOf(P[Thinnest]);
            FVector Closest = P;
            Closest[Thinnest] = 0.0;
            return {0.0, UnitAxis(Thinnest, Sign), Closest};
        }
        FVector Gradient(0.0, 0.0, 0.0);
        for (int32 Axis = 0; Axis < NumAxes; ++Axis)
        {
            // Half the gradient of the sum of (P / Axes) squared; the factor doesn't matter, as
            // the vector is normalised. For axes (2, 1, 1) and P (1, 0.5, 0) it is (0.25, 0.5, 0),
            // leaning towards the shorter axis.
            Gradient[Axis] = P[Axis] / (Axes[Axis] * Axes[Axis]);
        }
        const double Length = Gradient.Size();
        // At the centre the gradient vanishes, and the shortest axis is the quickest way out.
        const FVector Normal = Length > Tiny ? Gradient * (1.0 / Length) : UnitAxis(Thinnest);
        FVector Plane = P;
        FVector PlaneAxes = Axes;
        // A Z axis of 0 makes ExitAlong skip Z, which turns the ellipsoid into an endless column;
        // the caps are weighed separately in InteriorDistance.
        if (NumAxes == 2)
        {
            Plane.Z = 0.0;
            PlaneAxes.Z = 0.0;
        }
        // Exit is measured along Normal, so in a stretched ellipsoid it can be longer than the
        // shortest way out, but it does end on the surface.
        const double Exit = ExitAlong(PlaneAxes, Plane, Normal);
        return {-Exit, Normal, P + Normal * Exit};
    }

    // Supplies the depth and direction that GJK can't give once the point is inside. P must lie in
    // the shape or on its surface, as PointDistance has established before the call.
    FSurfaceDistance InteriorDistance(const FLocalShape& Shape, const FVector& P)
    {
        switch (Shape.Kind)
        {
        case ELocalKind::Cylinder:
        {
            const FSurfaceDistance Side = EllipsoidInterior(Shape.Extent, P, 2);
            const double CapDepth = Shape.Extent.Z - FMath::Abs(P.Z);
            // Side.Distance is negative inside, so its negation is the depth to the side; the
            // shallower of side and cap is the way out.
            if (CapDepth < -Side.Distance)
            {
                const double Sign = SignOf(P.Z);
                return {-CapDepth, FVector(0.0, 0.0, Sign), FVector(P.X, P.Y, Sign * Shape.Extent.Z)};
            }
            return Side;
        }
        case ELocalKind::ScaledCapsule:
        {
            const double HalfSegment = Shape.HalfSegment * Shape.Scale.Z;
            // Relative to the nearest core point the problem is that of one ellipsoid. Between the
            // caps the offset has no Z part, so the normal is sideways; the core point is added
            // back to the result afterwards.
            const FVector Core(0.0, 0.0, FMath::Clamp(P.Z, -HalfSegment, HalfSegment));
            FSurfaceDistance Result = EllipsoidInterior(Shape.Scale * Shape.Radius, P - Core, 3);
            Result.Closest += Core;
            return Result;
        }
        // Ellipsoids end up here; PointDistance answers boxes, spheres and plain capsules before
        // it gets this far.
        default:
            return EllipsoidInterior(Shape.Extent, P, 3);
        }
    }

    // GJK over a Minkowski set given by its support mapping. Each point keeps the target's
    // share (A) so that a contact point on the target can be read back.
    struct FSupportPoint
    {
        // W is the point of the whole set and drives the search; A is the part of it that lies on
        // the target. They are equal when the set is the target alone.
        FVector W = FVector(0.0, 0.0, 0.0);
        FVector A = FVector(0.0, 0.0, 0.0);
    };

    struct FSimplex
    {
        FSupportPoint Points[4];
        // The weights rebuild the closest point from the points and add up to 1. They are valid
        // for the first Num entries once the simplex has been reduced; a point just appended has
        // no valid weight yet.
        double Weights[4] = {1.0, 0.0, 0.0, 0.0};
        int32 Num = 0;

        void Set1(const FSupportPoint& P0)
        {
            Points[0] = P0;
            Weights[0] = 1.0;
            Num = 1;
        }
        void Set2(const FSupportPoint& P0, const FSupportPoint& P1, double T)
        {
            Points[0] = P0;
            Points[1] = P1;
            Weights[0] = 1.0 - T;
            Weights[1] = T;
            Num = 2;
        }
        // Applying the weights of the closest point to the target's shares gives the matching
        // point on the target.
        FVector WeightedA() const
        {
            FVector Sum(0.0, 0.0, 0.0);
            for (int32 Index = 0; Index < Num; ++Index)
            {
                Sum += Points[Index].A * Weights[Index];
            }
            return Sum;
        }
        // A support point that is already present brings nothing new, and adding it again would
        // make the simplex degenerate.
        bool Contains(const FSupportPoint& P) const
        {
            for (int32 Index = 0; Index < Num; ++Index)
            {
                if ((Points[Index].W - P.W).SizeSquared() <= Tiny * Tiny)
                {
                    return true;
                }
            }
            return false;
        }
    };

    FVector SolveSegment(const FSupportPoint& P0, const FSupportPoint& P1, const FVector& X, FSimplex& Out)
    {
        const FVector Edge = P1.W - P0.W;
        const double LengthSq = Dot(Edge, Edge);
        // When both ends coincide T is 0 and the first is kept, which avoids a division by zero.
        const double T = LengthSq > Tiny * Tiny ? Dot(X - P0.W, Edge) / LengthSq : 0.0;
        if (T <= 0.0)
        {
            Out.Set1(P0);
            return P0.W;
        }
        if (T >= 1.0)
        {
            Out.Set1(P1);
            return P1.W;
        }
        Out.Set2(P0, P1, T);
        return P0.W + Edge * T;
    }

    // Projects X onto the triangle's plane and keeps the projection when it falls inside;
    // otherwise the nearest edge wins. Area-based weights stay sound on the long, thin
    // triangles that support points along a capsule's or a cylinder's side make.
    FVector SolveTriangle(const FSupportPoint& PA, const FSupportPoint& PB, const FSupportPoint& PC, const FVector& X,
                          FSimplex& Out)
    {
        const FVector& A = PA.W;
        const FVector& B = PB.W;
        const FVector& C = PC.W;
        const FVector Normal = Cross(B - A, C - A);
        const double NormalSq = Dot(Normal, Normal);
        // A triangle with almost no area has no usable normal, so it is handled as its three
        // edges.
        if (NormalSq > Tiny * Tiny * Tiny * Tiny)
        {
            // Each weight is the area of the triangle opposite that corner over the whole area;
            // the height of X above the plane cancels out. For A (0, 0, 0), B (4, 0, 0), C (0, 4,
            // 0) and X (1, 1, 7) the weights are 0.5, 0.25 and 0.25, which give (1, 1, 0).
            const double WA = Dot(Cross(B - X, C - X), Normal) / NormalSq;
            const double WB = Dot(Cross(C - X, A - X), Normal) / NormalSq;
            const double WC = 1.0 - WA - WB;
            if (WA >= 0.0 && WB >= 0.0 && WC >= 0.0)
            {
                Out.Points[0] = PA;
                Out.Points[1] = PB;
                Out.Points[2] = PC;
                Out.Weights[0] = WA;
                Out.Weights[1] = WB;
                Out.Weights[2] = WC;
                Out.Num = 3;
                return A * WA + B * WB + C * WC;
            }
        }
        FSimplex Candidate;
        // The first edge is written straight to Out. The others go to Candidate and replace it
        // just when they are strictly nearer, so Out matches Best throughout.
        FVector Best = SolveSegment(PA, PB, X, Out);
        double BestSq = (Best - X).SizeSquared();
        for (int32 Edge = 0; Edge < 2; ++Edge)
        {
            const FVector Q = Edge == 0 ? SolveSegment(PB, PC, X, Candidate) : SolveSegment(PA, PC, X, Candidate);
            const double Sq = (Q - X).SizeSquared();
            if (Sq < BestSq)
            {
                BestSq = Sq;
                Best = Q;
                Out = Candidate;
            }
        }
        return Best;
    }

    // Whether X lies strictly on Opposite's side of the plane through A, B and C.
    bool InsideOfFace(const FVector& X, const FVector& A, const FVector& B, const FVector& C, const FVector& Opposite)
    {
        // Both sides are measured against the same normal, so the winding of the face doesn't
        // matter. If Opposite lies in the plane the product is 0 and the answer is false, which
        // sends flat tetrahedra to the face search.
        const FVector Normal = Cross(B - A, C - A);
        return Dot(X - A, Normal) * Dot(Opposite - A, Normal) > 0.0;
    }

    // Closest point of the simplex's hull to X; the simplex keeps only the points that
    // support it. bInside is set when X lies inside a tetrahedron.
    FVector ReduceSimplex(FSimplex& Simplex, const FVector& X, bool& bInside)
    {
        // Leaves at most three points in the simplex unless bInside is set. Both GJK loops depend
        // on this to have room for the next point.
        bInside = false;
        switch (Simplex.Num)
        {
        case 1:
            Simplex.Weights[0] = 1.0;
            return Simplex.Points[0].W;
        case 2:
        {
            const FSupportPoint P0 = Simplex.Points[0];
            const FSupportPoint P1 = Simplex.Points[1];
            return SolveSegment(P0, P1, X, Simplex);
        }
        case 3:
        {
            // Copies are needed because the solver writes its result into the same simplex; the
            // first edge's result would otherwise overwrite corners that the later edges still
            // read.
            const FSupportPoint P0 = Simplex.Points[0];
            const FSupportPoint P1 = Simplex.Points[1];
            const FSupportPoint P2 = Simplex.Points[2];
            return SolveTriangle(P0, P1, P2, X, Simplex);
        }
        default:
            break;
        }
        const FSupportPoint P[4] = {Simplex.Points[0], Simplex.Points[1], Simplex.Points[2], Simplex.Points[3]};
        // Three corners of a face, then the corner opposite to it.
        static constexpr int32 Faces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
        bool bAllInside = true;
        for (const auto& Face : Faces)
        {
            bAllInside = bAllInside && InsideOfFace(X, P[Face[0]].W, P[Face[1]].W, P[Face[2]].W, P[Face[3]].W);
        }
        if (!bAllInside)
        {
            // Outside: the nearest face holds the closest point. Every face is solved, since
            // side tests on the flat tetrahedra near a curved surface are not to be trusted.
            double BestSq = std::numeric_limits<double>::max();
            FVector Best = X;
            FSimplex Candidate;
            for (const auto& Face : Faces)
            {
                const FVector Q = SolveTriangle(P[Face[0]], P[Face[1]], P[Face[2]], X, Candidate);
                const double Sq = (Q - X).SizeSquared();
                if (Sq < BestSq)
                {
                    BestSq = Sq;
                    Best = Q;
                    Simplex = Candidate;
                }
            }
            return Best;
        }
        // X is inside: barycentric weights from the sub-volumes.
        const FVector E1 = P[1].W - P[0].W;
        const FVector E2 = P[2].W - P[0].W;
        const FVector E3 = P[3].W - P[0].W;
        const FVector R = X - P[0].W;
        const double Volume = Dot(E1, Cross(E2, E3));
        // With next to no volume the division would blow up, so equal weights are used and the
        // target's share becomes a plain average.
        if (FMath::Abs(Volume) > Tiny * Tiny * Tiny)
        {
            // Cramer's rule on the three edges from the first point. With unit edges along the
            // axes and R (0.2, 0.3, 0.1), the weights are 0.2, 0.3 and 0.1, and 0.4 is left for
            // the first point.
            Simplex.Weights[1] = Dot(R, Cross(E2, E3)) / Volume;
            Simplex.Weights[2] = Dot(E1, Cross(R, E3)) / Volume;
            Simplex.Weights[3] = Dot(E1, Cross(E2, R)) / Volume;
            Simplex.Weights[0] = 1.0 - Simplex.Weights[1] - Simplex.Weights[2] - Simplex.Weights[3];
        }
        else
        {
            for (double& Weight : Simplex.Weights)
            {
                Weight = 0.25;
            }
        }
        // All four points stay in the simplex here, so the caller has to stop; another point would
        // not fit.
        bInside = true;
        return X;
    }

    struct FGjkDistance
    {
        // When bInside is set Distance is close to 0 and says nothing about depth; the callers
        // work that out in another way.
        double Distance = 0.0;
        FVector Closest = FVector(0.0, 0.0, 0.0);
        FVector ClosestA = FVector(0.0, 0.0, 0.0);
        // X lies in the set (or on its surface, within OnSurfaceDistance).
        bool bInside = false;
    };

    // Distance from X to a convex set centred near the origin.
    template <typename TSupport>
    FGjkDistance GjkDistance(const TSupport& Support, const FVector& X)
    {
        FSimplex Simplex;
        // The search starts on the side that faces X. Support needs a direction, so an X at the
        // origin gets an arbitrary one.
        FVector Direction = X;
        if (Direction.SizeSquared() <= Tiny * Tiny)
        {
            Direction = FVector(1.0, 0.0, 0.0);
        }
        Simplex.Set1(Support(Direction));
        FVector Closest = Simplex.Points[0].W;
        FVector V = X - Closest;
        for (int32 Iteration = 0; Iteration < MaxGjkIterations; ++Iteration)
        {
            // On each pass Closest is the nearest point of the current simplex to X, and V leads
            // from it to X.
            const double LengthSq = V.SizeSquared();
            if (LengthSq <= OnSurfaceDistance * OnSurfaceDistance)
            {
                return {std::sqrt(LengthSq), Closest, Simplex.WeightedA(), true};
            }
            const FSupportPoint P = Support(V);
            // |V| times the gap between the upper bound |V| and the lower bound of the distance.
            const double Gap = LengthSq - Dot(V, X - P.W);
            // P is the furthest point along V, so the set can't be nearer to X than the plane
            // through P. Once that lower bound is within GjkTolerance of |V| the distance is
            // settled; both sides carry the factor |V|, which saves a division.
            if (Gap <= GjkTolerance * std::sqrt(LengthSq) || Simplex.Contains(P))
            {
                break;
            }
            // There is a free slot, as a reduction that didn't end the loop has left no more than
            // three points.
            Simplex.Points[Simplex.Num] = P;
            ++Simplex.Num;
            bool bInside = false;
            Closest = ReduceSimplex(Simplex, X, bInside);
            if (bInside)
            {
                return {0.0, X, Simplex.WeightedA(), true};
            }
            const FVector NewV = X - Closest;
            // In exact arithmetic V shrinks on each pass. When rounding stops that, the loop ends
            // here and doesn't cycle between equal simplices.
            const bool bProgress = NewV.SizeSquared() < LengthSq;
            V = NewV;
            if (!bProgress)
            {
                break;
            }
        }
        // Closest belongs to the set however the loop ended, so an early end can make the distance
        // a little too large but, rounding aside, not too small.
        const double Distance = V.Size();
        return {Distance, Closest, Simplex.WeightedA(), Distance <= OnSurfaceDistance};
    }

    struct FGjkRay
    {
        // The other fields have meaning just when bHit is true. Time is a fraction of Delta, and
        // Normal then has unit length and points against the move.
        bool bHit = false;
        double Time = 0.0;
        FVector Normal = FVector(0.0, 0.0, 1.0);
        FVector ImpactA = FVector(0.0, 0.0, 0.0);
    };

    // The first point of Start + t * Delta (t in 0..1) in a convex set that Start lies
    // outside of: each step advances the ray to a supporting plane, never past the set.
    template <typename TSupport>
    FGjkRay GjkRaycast(const TSupport& Support, const FVector& Start, const FVector& Delta)
    {
        FGjkRay Result;
        FSimplex Simplex;
        // Lambda can only grow, because it changes just when VW is above 0 and VD below 0. X is
        // the point of the ray at Lambda.
        double Lambda = 0.0;
        FVector X = Start;
        FVector Normal(0.0, 0.0, 0.0);
        // The origin is taken as a first point of the set, which makes X the first direction. A
        // start at the origin uses the reversed move, as V must not be zero.
        FVector V = X.SizeSquared() > Tiny * Tiny ? X : -Delta;
        bool bConverged = false;
        for (int32 Iteration = 0; Iteration < MaxGjkIterations; ++Iteration)
        {
            if (V.SizeSquared() <= GjkTolerance * GjkTolerance)
            {
                bConverged = true;
                break;
            }
            const FSupportPoint P = Support(V);
            const double VW = Dot(V, X - P.W);
            if (VW > 0.0)
            {
                const double VD = Dot(V, Delta);
                // The plane through P separates X from the set, and the ray runs along it or away
                // from it, so it can't reach the set.
                if (VD >= 0.0)
                {
                    return Result;
                }
                // Moves X onto that plane. If X is 10 in front of it along a unit V and Delta
                // approaches by 40, VW is 10, VD is -40 and Lambda rises by 0.25.
                Lambda -= VW / VD;
                // The plane lies beyond the end of the move, and the set lies behind the plane.
                if (Lambda > 1.0)
                {
                    return Result;
                }
                X = Start + Delta * Lambda;
                // The last plane that moved the ray on is the one it touches at the hit, so its
                // normal becomes the hit normal.
                Normal = V;
            }
            // The points are stored relative to the local origin and not to X, so they stay valid
            // when X advances. The simplex is solved again for the new X even if P adds nothing.
            if (!Simplex.Contains(P))
            {
                Simplex.Points[Simplex.Num] = P;
                ++Simplex.Num;
            }
            bool bInside = false;
            const FVector Closest = ReduceSimplex(Simplex, X, bInside);
            if (bInside)
            {
                bConverged = true;
                break;
            }
            V = X - Closest;
        }
        // Out of iterations (not seen in practice): stopping early beats passing through.
        if (!bConverged && Dot(V, Delta) >= 0.0)
        {
            // With the iterations used up, this counts as a miss just when V no longer opposes the
            // move; otherwise the current Lambda is reported as the hit.
            return Result;
        }
        const double NormalLength = Normal.Size();
        const double DeltaLength = Delta.Size();
        Result.bHit = true;
        Result.Time = Lambda;
        // If no plane moved the ray there is no normal, and the reversed move is used. Delta must
        // therefore not be zero, which both callers check beforehand.
        Result.Normal = NormalLength > Tiny ? Normal * (1.0 / NormalLength) : Delta * (-1.0 / DeltaLength);
        Result.ImpactA = Simplex.WeightedA();
        return Result;
    }

    // For a plain point query the set is the target itself, so both members are equal.
    FSupportPoint SupportOfTarget(const FLocalShape& Shape, const FVector& V)
    {
        FSupportPoint P;
        P.A = SupportLocal(Shape, V);
        P.W = P.A;
        return P;
    }

    // Boxes, spheres and plain capsules are answered in closed form, inside and outside. The other
    // kinds use GJK outside and InteriorDistance once GJK reports the point as inside.
    FSurfaceDistance PointDistance(const FLocalShape& Shape, const FVector& P)
    {
        switch (Shape.Kind)
        {
        case ELocalKind::Box:
            return BoxDistance(Shape.Extent, P);
        case ELocalKind::Sphere:
            return SphereDistance(Shape.Radius, P);
        case ELocalKind::Capsule:
            return CapsuleDistance(Shape.Radius, Shape.HalfSegment, P);
        default:
            break;
        }
        const FGjkDistance Gjk = GjkDistance([&Shape](const FVector& V) { return SupportOfTarget(Shape, V); }, P);
        if (Gjk.bInside)
        {
            return InteriorDistance(Shape, P);
        }
        // bInside is false just when the distance is above OnSurfaceDistance, so this division has
        // a usable divisor.
        return {Gjk.Distance, (P - Gjk.Closest) * (1.0 / Gjk.Distance), Gjk.Closest};
    }

    // Closed-form ray tests against the rounded parts of a swept sphere; each returns the
    // entry time in 0..1 of a ray that starts outside the part.
    bool RaySphere(const FVector& FromCentre, const FVector& Delta, double Radius, double& OutTime)
    {
        // B is negative while the ray approaches the centre. A ray that leaves, runs tangentially
        // or doesn't move is a miss, even if it starts inside.
        const double B = Dot(FromCentre, Delta);
        if (B >= 0.0)
        {
            return false;
        }
        const double C = Dot(FromCentre, FromCentre) - Radius * Radius;
        // Already in contact and still approaching: a hit at time 0.
        if (C <= 0.0)
        {
            OutTime = 0.0;
            return true;
        }
        const double Disc = B * B - Dot(Delta, Delta) * C;
        if (Disc < 0.0)
        {
            return false;
        }
        // The smaller root, written so that nearly equal numbers aren't subtracted. From (-10, 0,
        // 0) with Delta (20, 0, 0) and Radius 2: B is -200, C 96 and Disc 1600, so T is 96 / 240 =
        // 0.4, which is X -2.
        const double T = C / (-B + std::sqrt(Disc));
        if (T > 1.0)
        {
            return false;
        }
        OutTime = T;
        return true;
    }

    // The side of a cylinder of Radius around the line through (CU, CV) along axis W,
    // between -HalfLength and HalfLength. A ray starting inside the infinite cylinder can
    // only enter through an end, which the caller covers with spheres.
    bool RayCylinderSide(const FVector& Start, const FVector& Delta, int32 W, double CU, double CV, double HalfLength,
                         double Radius, double& OutTime, FVector& OutNormal)
    {
        // The two axes across W, in cyclic order. The test is RaySphere's reduced to these two
        // dimensions.
        const int32 U = (W + 1) % 3;
        const int32 V = (W + 2) % 3;
        const double MU = Start[U] - CU;
        const double MV = Start[V] - CV;
        const double DU = Delta[U];
        const double DV = Delta[V];
        const double B = MU * DU + MV * DV;
        if (B >= 0.0)
        {
            return false;
        }
        const double C = MU * MU + MV * MV - Radius * Radius;
        if (C <= 0.0)
        {
            return false;
        }
        const double Disc = B * B - (DU * DU + DV * DV) * C;
        if (Disc < 0.0)
        {
            return false;
        }
        const double T = C / (-B + std::sqrt(Disc));
        // An entry beyond the ends is on the endless cylinder but not on this piece; the spheres
        // at the ends decide such a ray.
        if (T > 1.0 || FMath::Abs(Start[W] + Delta[W] * T) > HalfLength)
        {
            return false;
        }
        OutTime = T;
        OutNormal = FVector(0.0, 0.0, 0.0);
        // The offset from the axis is Radius long at the entry, so dividing by it gives a unit
        // normal. This needs a Radius above 0: SweepSphereBox ensures it, and SweepSphereCapsule
        // doesn't use this normal.
        OutNormal[U] = (MU + DU * T) / Radius;
        OutNormal[V] = (MV + DV * T) / Radius;
        return true;
    }

    struct FLocalHit
    {
        // The result in the target's rotated frame. Depth is set just together with
        // bStartPenetrating and otherwise stays 0.
        bool bStartPenetrating = false;
        double Time = 0.0;
        double Depth = 0.0;
        FVector Normal = FVector(0.0, 0.0, 1.0);
        FVector ImpactPoint = FVector(0.0, 0.0, 0.0);
    };

    // A sphere against the box [-H, H]: the box grown by R is entered through a face (an
    // exact hit), or the entry lies beyond an edge or corner, where the grown box is rounded
    // and the first of its edge cylinders and corner spheres decides.
    bool SweepSphereBox(const FVector& H, double R, const FVector& S, const FVector& D, FLocalHit& Out)
    {
        // TMin to TMax is the part of the move inside the slabs handled so far. Each axis narrows
        // it, and an empty range is a miss.
        double TMin = 0.0;
        double TMax = 1.0;
        int32 EntryAxis = INDEX_NONE;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            const double Grown = H[Axis] + R;
            const double P = S[Axis];
            const double Dir = D[Axis];
            // With no motion along the axis the division is meaningless: the start is either
            // within this slab for the whole move or outside it for the whole move.
            if (FMath::Abs(Dir) < ParallelMotion)
            {
                if (P < -Grown || P > Grown)
                {
                    return false;
                }
                continue;
            }
            // Times of crossing the two planes of the slab. With H 10, R 2, P -20 and Dir 40 they
            // are 0.2 and 0.8. A negative Dir reverses them, hence the swap.
            double T0 = (-Grown - P) / Dir;
            double T1 = (Grown - P) / Dir;
            if (T0 > T1)
            {
                std::swap(T0, T1);
            }
            // The axis entered last is the face that is hit. EntryAxis stays INDEX_NONE when the
            // start is already inside the grown box.
            if (T0 > TMin)
            {
                TMin = T0;
                EntryAxis = Axis;
            }
            TMax = FMath::Min(TMax, T1);
            if (TMin > TMax)
            {
                return false;
            }
        }
        const FVector Entry = S + D * TMin;
        int32 Beyond = 0;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // Counts the axes on which the centre is outside the original box at entry: one means
            // over a face, two beside an edge, three by a corner. With H 10 on each axis and R 2,
            // the entry (12, 11, 0) counts two.
            Beyond += FMath::Abs(Entry[Axis]) > H[Axis] ? 1 : 0;
        }
        // A point has no rounded edges, so its entry is exact whatever the count; rounding may put
        // the entry slightly outside H on a second axis.
        if (EntryAxis != INDEX_NONE && (Beyond <= 1 || R <= 0.0))
        {
            Out.Time = TMin;
            Out.Normal = UnitAxis(EntryAxis, D[EntryAxis] > 0.0 ? -1.0 : 1.0);
            Out.ImpactPoint = Entry - Out.Normal * R;
            return true;
        }
        // A point without an entry face has nothing rounded left to test, and the divisions by R
        // below need it to be above 0.
        if (R <= 0.0)
        {
            return false;
        }
        // This is also reached from a start inside the grown box but clear of the real shape, in
        // the gap by an edge or corner. A path from there gets to a face region just through a
        // rounded part, so the faces need no second test.
        double Best = NoHitTime;
        FVector BestNormal(0.0, 0.0, 1.0);
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            // The three bits of Corner choose the signs: 5 has bits 1 and 4 set and gives (+X, -Y,
            // +Z).
            const FVector Point((Corner & 1) ? H.X : -H.X, (Corner & 2) ? H.Y : -H.Y, (Corner & 4) ? H.Z : -H.Z);
            double T = 0.0;
            if (RaySphere(S - Point, D, R, T) && T < Best)
            {
                Best = T;
                BestNormal = (S + D * T - Point) * (1.0 / R);
            }
        }
        for (int32 W = 0; W < 3; ++W)
        {
            const int32 U = (W + 1) % 3;
            const int32 V = (W + 2) % 3;
            for (int32 Edge = 0; Edge < 4; ++Edge)
            {
                // Four edges run parallel to each axis W, and the two bits of Edge choose which
                // one.
                const double CU = (Edge & 1) ? H[U] : -H[U];
                const double CV = (Edge & 2) ? H[V] : -H[V];
                double T = 0.0;
                FVector Normal;
                if (RayCylinderSide(S, D, W, CU, CV, H[W], R, T, Normal) && T < Best)
                {
                    Best = T;
                    BestNormal = Normal;
                }
            }
        }
        // The path cut through the grown box's sharp corner but passed outside the rounded one.
        if (Best > 1.0)
        {
            return false;
        }
        Out.Time = Best;
        Out.Normal = BestNormal;
        Out.ImpactPoint = S + D * Best - BestNormal * R;
        return true;
    }

    FVector NormalOrBack(const FVector& Offset, double Length, const FVector& D)
    {
        // Centres that coincide, as when both radii are 0, give no direction, so the normal is set
        // against the move. D must not be zero.
        return Length > Tiny ? Offset * (1.0 / Length) : D * (-1.0 / D.Size());
    }

    bool SweepSphereSphere(double Radius, double R, const FVector& S, const FVector& D, FLocalHit& Out)
    {
        // Growing the target by R turns the moving sphere into a point, so one ray against the
        // summed radius decides the time.
        const double Sum = Radius + R;
        double T = 0.0;
        if (!RaySphere(S, D, Sum, T))
        {
            return false;
        }
        const FVector Centre = S + D * T;
        Out.Time = T;
        Out.Normal = NormalOrBack(Centre, Centre.Size(), D);
        Out.ImpactPoint = Out.Normal * Radius;
        return true;
    }

    bool SweepSphereCapsule(double Radius, double HalfSegment, double R, const FVector& S, const FVector& D,
                            FLocalHit& Out)
    {
        const double Sum = Radius + R;
        double Best = NoHitTime;
        double T = 0.0;
        // The side's normal is ignored: one calculation from the nearest core point below serves
        // side and caps alike, and it also works when both radii are 0.
        FVector Unused;
        if (RayCylinderSide(S, D, 2, 0.0, 0.0, HalfSegment, Sum, T, Unused))
        {
            Best = T;
        }
        for (const double Z : {-HalfSegment, HalfSegment})
        {
            if (RaySphere(S - FVector(0.0, 0.0, Z), D, Sum, T) && T < Best)
            {
                Best = T;
            }
        }
        // Best is the earliest of the side and the two end spheres, or still NoHitTime if none was
        // hit.
        if (Best > 1.0)
        {
            return false;
        }
        const FVector Centre = S + D * Best;
        const FVector Core(0.0, 0.0, FMath::Clamp(Centre.Z, -HalfSegment, HalfSegment));
        Out.Time = Best;
        Out.Normal = NormalOrBack(Centre - Core, (Centre - Core).Size(), D);
        Out.ImpactPoint = Core + Out.Normal * Radius;
        return true;
    }

    bool SweepSphereConvex(const FLocalShape& Shape, double R, const FVector& S, const FVector& D, FLocalHit& Out)
    {
        const FGjkRay Ray = GjkRaycast(
            [&Shape, R](const FVector& V)
            {
                FSupportPoint P;
                P.A = SupportLocal(Shape, V);
                // Adding R along V grows the target by a ball, while A stays on the target itself.
                // V has a length here because GjkRaycast stops on a tiny V before it asks for
                // support.
                P.W = P.A + V * (R / V.Size());
                return P;
            },
            S, D);
        if (!Ray.bHit)
        {
            return false;
        }
        const FVector Centre = S + D * Ray.Time;
        Out.Time = Ray.Time;
        Out.Normal = Ray.Normal;
        Out.ImpactPoint = Ray.ImpactA;
        // The centre is about R from the surface at impact. For an R close to the tolerance, the
        // direction over so short a distance would be mostly error, so the ray's own result is
        // kept.
        if (R > 1.e3 * GjkTolerance)
        {
            // The contact seen from the centre is better conditioned than the ray's last plane.
            const FGjkDistance Contact =
                GjkDistance([&Shape](const FVector& V) { return SupportOfTarget(Shape, V); }, Centre);
            if (!Contact.bInside)
            {
                Out.Normal = (Centre - Contact.Closest) * (1.0 / Contact.Distance);
                Out.ImpactPoint = Contact.Closest;
            }
        }
        return true;
    }

    // Start-of-sweep rules shared by every probe: Gap is the probe's signed clearance
    // from the target at Start (negative when overlapping), Normal the way out or away.
    enum class EStartContact : uint8
    {
        // Apart from the target: the move has to be swept.
        Clear,
        // Deeper than TouchTolerance: a hit at time 0 with a depth.
        Penetrating,
        // Touching and moving in: a hit at time 0 without a depth.
        Blocked,
        // Touching, but sliding, leaving or standing still: no hit for the whole move.
        Free,
    };

    // A start within ClearGap of the target is touching; iterative shapes pass their
    // tolerance, so that their sweeps never begin on the surface they converge to.
    EStartContact ClassifyStart(double Gap, const FVector& Normal, const FVector& D, double ClearGap)
    {
        if (Gap < -TouchTolerance)
        {
            return EStartContact::Penetrating;
        }
        if (Gap > ClearGap)
        {
            return EStartContact::Clear;
        }
        // Touching: by convexity the clearance along the move never falls below its tangent.
        const double Inward = Dot(Normal, D);
        // Inward is the change in clearance over the full move along the tangent plane. From Gap
        // 0, a slide along a floor has Inward 0 and is free, while a move into it by more than
        // half of TouchTolerance is blocked. Without that margin, rounding in the normal could
        // stop a slide. A zero D is always free.
        return Inward < 0.0 && Gap + Inward < -0.5 * TouchTolerance ? EStartContact::Blocked : EStartContact::Free;
    }

    bool SweepSphereLocal(const FLocalShape& Shape, const FVector& S, const FVector& D, double R, FLocalHit& Out)
    {
        // Most targets are nowhere near the move.
        const double Reach = BoundingRadius(Shape) + R + TouchTolerance;
        // A centre that stays further away than Reach can't bring the sphere into contact.
        // TouchTolerance is included so that touching starts still reach the classification.
        if (!SegmentNearOrigin(S, D, Reach))
        {
            return false;
        }
        const bool bIterative =
            Shape.Kind != ELocalKind::Box && Shape.Kind != ELocalKind::Sphere && Shape.Kind != ELocalKind::Capsule;
        // An iterative distance is only worth its cost when the start may touch.
        const bool bStartFar = bIterative && S.SizeSquared() > Reach * Reach;
        // A far start skips the iterative distance. Its Gap becomes the bounding radius plus
        // TouchTolerance, and the normal and closest point given here are not read for a clear
        // start.
        const FSurfaceDistance Here =
            bStartFar ? FSurfaceDistance{Reach, S.GetSafeNormal(), S} : PointDistance(Shape, S);
        const double Gap = Here.Distance - R;
        // Closed-form shapes pass 0, as their sweeps can begin at any positive gap.
        switch (ClassifyStart(Gap, Here.Normal, D, bIterative ? IterativeClearGap : 0.0))
        {
        case EStartContact::Penetrating:
            Out.bStartPenetrating = true;
            Out.Depth = -Gap;
            // An overlap reports the same time, normal and point as a blocked start, with the
            // depth on top.
            [[fallthrough]];
        case EStartContact::Blocked:
            Out.Time = 0.0;
            Out.Normal = Here.Normal;
            Out.ImpactPoint = Here.Closest;
            return true;
        case EStartContact::Free:
            return false;
        case EStartContact::Clear:
            break;
        }
        // A clear probe that doesn't move hits nothing. The sweeps below rely on a non-zero D, as
        // some divide by its length.
        if (D.SizeSquared() <= 0.0)
        {
            return false;
        }
        switch (Shape.Kind)
        {
        case ELocalKind::Box:
            return SweepSphereBox(Shape.Extent, R, S, D, Out);
        case ELocalKind::Sphere:
            return SweepSphereSphere(Shape.Radius, R, S, D, Out);
        case ELocalKind::Capsule:
            return SweepSphereCapsule(Shape.Radius, Shape.HalfSegment, R, S, D, Out);
        default:
            return SweepSphereConvex(Shape, R, S, D, Out);
        }
    }

    // A box or capsule probe, described in the target's rotated frame.
    struct FLocalProbe
    {
        // Tells which sizes count: HalfExtent for a box, Radius and HalfSegment for a capsule.
        bool bBox = true;
        FVector HalfExtent = FVector(0.0, 0.0, 0.0);
        double Radius = 0.0;
        double HalfSegment = 0.0;
        // The probe's own unit axes as seen from the target; a capsule's core runs along Axes[2].
        FVector Axes[3];
    };

    FVector SupportProbe(const FLocalProbe& Probe, const FVector& V)
    {
        if (Probe.bBox)
        {
            FVector Result(0.0, 0.0, 0.0);
            for (int32 Axis = 0; Axis < 3; ++Axis)
            {
                // On each of its axes the box contributes the half extent on the side V points to;
                // the sum is the corner furthest along V.
                Result += Probe.Axes[Axis] * (SignOf(Dot(V, Probe.Axes[Axis])) * Probe.HalfExtent[Axis]);
            }
            return Result;
        }
        const double Length = V.Size();
        // Without a usable V a sideways direction is taken, which is still a point of the
        // capsule's surface.
        const FVector Cap = Length > Tiny ? V * (Probe.Radius / Length) : Probe.Axes[0] * Probe.Radius;
        return Cap + Probe.Axes[2] * (SignOf(Dot(V, Probe.Axes[2])) * Probe.HalfSegment);
    }

    // Support of the target grown by the probe. The probe is symmetric about its centre, so the
    // shapes overlap exactly when that centre lies in this sum, and the probe can be treated as a
    // point.
    FSupportPoint SupportOfPair(const FLocalShape& Shape, const FLocalProbe& Probe, const FVector& V)
    {
        FSupportPoint P;
        P.A = SupportLocal(Shape, V);
        P.W = P.A + SupportProbe(Probe, V);
        return P;
    }

    // Clearance of the probe at S (negative when overlapping). An overlap is measured as the
    // least separation over the face normals and edge crosses of both shapes and the line
    // of centres, which is exact for two boxes.
    FSurfaceDistance ProbeDistance(const FLocalShape& Shape, const FLocalProbe& Probe, const FVector& S)
    {
        auto Support = [&Shape, &Probe](const FVector& V) { return SupportOfPair(Shape, Probe, V); };
        const FGjkDistance Gjk = GjkDistance(Support, S);
        if (!Gjk.bInside)
        {
            return {Gjk.Distance, (S - Gjk.Closest) * (1.0 / Gjk.Distance), Gjk.ClosestA};
        }
        // GJK has no depth to offer for an overlap, so the direction with the smallest push-out
        // among the candidates is searched for.
        double BestDepth = std::numeric_limits<double>::max();
        FVector BestNormal(0.0, 0.0, 1.0);
        auto TryAxis = [&](const FVector& Axis)
        {
            const double Length = Axis.Size();
            // Cross products of parallel axes vanish, as does the line of centres when both
            // centres coincide; they give no direction to test.
            if (Length <= 1.e-9)
            {
                return;
            }
            const FVector Unit = Axis * (1.0 / Length);
            // The probe is usually off centre, so pushing it out along the two senses of an axis
            // takes different lengths.
            for (const double Sign : {1.0, -1.0})
            {
                const FVector U = Unit * Sign;
                // How far S must move along U to leave the sum. For aligned cubes of half size 10
                // and 5 with S at (12, 0, 0), it is 15 - 12 = 3 along +X and 27 along -X.
                const double Depth = Dot(Support(U).W, U) - Dot(S, U);
                if (Depth < BestDepth)
                {
                    BestDepth = Depth;
                    BestNormal = U;
                }
            }
        };
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // In this frame the target's own axes are the coordinate axes.
            TryAxis(UnitAxis(Axis));
            TryAxis(Probe.Axes[Axis]);
            for (int32 Other = 0; Other < 3; ++Other)
            {
                TryAxis(Cross(UnitAxis(Axis), Probe.Axes[Other]));
            }
        }
        // The line of centres helps with round shapes, whose shortest way out need not follow an
        // axis.
        TryAxis(S);
        // GJK also reports a point just off the surface as inside, which can make the smallest
        // depth slightly negative.
        BestDepth = FMath::Max(BestDepth, 0.0);
        const FVector TargetSupport = SupportLocal(Shape, BestNormal);
        // Moves S along the normal onto the target's supporting plane. In the cube example that is
        // (12, 0, 0) moved by 10 - 12, which gives (10, 0, 0).
        const FVector Contact = S + BestNormal * (Dot(TargetSupport, BestNormal) - Dot(S, BestNormal));
        return {-BestDepth, BestNormal, Contact};
    }

    bool SweepProbeLocal(const FLocalShape& Shape, const FLocalProbe& Probe, const FVector& S, const FVector& D,
                         FLocalHit& Out)
    {
        const FSurfaceDistance Here = ProbeDistance(Shape, Probe, S);
        // The larger gap applies to box targets too, since this sweep is iterative whatever the
        // target's kind.
        switch (ClassifyStart(Here.Distance, Here.Normal, D, IterativeClearGap))
        {
        case EStartContact::Penetrating:
            Out.bStartPenetrating = true;
            Out.Depth = -Here.Distance;
            [[fallthrough]];
        case EStartContact::Blocked:
            Out.Time = 0.0;
            Out.Normal = Here.Normal;
            Out.ImpactPoint = Here.Closest;
            return true;
        case EStartContact::Free:
            return false;
        case EStartContact::Clear:
            break;
        }
        if (D.SizeSquared() <= 0.0)
        {
            return false;
        }
        // GjkRaycast needs a start outside the set and a non-zero move; the checks above have
        // established both.
        const FGjkRay Ray =
            GjkRaycast([&Shape, &Probe](const FVector& V) { return SupportOfPair(Shape, Probe, V); }, S, D);
        if (!Ray.bHit)
        {
            return false;
        }
        Out.Time = Ray.Time;
        Out.Normal = Ray.Normal;
        Out.ImpactPoint = Ray.ImpactA;
        return true;
    }

    // The local frame differs from the world by a rotation and a shift alone, so time and depth
    // carry over unchanged and just the point and normal need turning back.
    void FillHit(const FTargetFrame& Frame, const FVector& Start, const FVector& End, const FLocalHit& Local,
                 FCollisionSweepHit& OutHit)
    {
        const FVector Delta = End - Start;
        OutHit.bBlockingHit = true;
        OutHit.bStartPenetrating = Local.bStartPenetrating;
        OutHit.Time = Local.Time;
        OutHit.Distance = Delta.Size() * Local.Time;
        OutHit.PenetrationDepth = Local.Depth;
        OutHit.Location = Local.Time > 0.0 ? Start + Delta * Local.Time : Start;
        OutHit.ImpactPoint = Frame.ToWorldPoint(Local.ImpactPoint);
        OutHit.Normal = Frame.ToWorldVector(Local.Normal);
    }

    bool SweepSphereImpl(const TCHAR* Query, const FVector& Start, const FVector& End, double Radius,
                         const FCollisionGeometry& Target, FCollisionSweepHit& OutHit)
    {
        // Reset before the checks, so a rejected query or a miss leaves default values and no
        // result of an earlier call.
        OutHit = FCollisionSweepHit();
        if (!IsFiniteVector(Start) || !IsFiniteVector(End) || !IsSize(Radius))
        {
            UE_LOG(LogCollision, Warning, TEXT("%s: ignored a query with a non-finite position or a bad radius %f"),
                   Query, Radius);
            return false;
        }
        FTargetFrame Frame;
        if (!MakeFrame(Target, Query, Frame))
        {
            return false;
        }
        FLocalHit Local;
        if (!SweepSphereLocal(Frame.Shape, Frame.ToLocalPoint(Start), Frame.ToLocalVector(End - Start), Radius, Local))
        {
            return false;
        }
        FillHit(Frame, Start, End, Local, OutHit);
        return true;
    }

    // The query shape as a sphere radius when it is one (a line, a sphere, or a capsule
    // without a core); false for a real box or capsule.
    bool AsSphere(const FCollisionShape& Shape, double& OutRadius)
    {
        switch (Shape.ShapeType)
        {
        case ECollisionShape::Sphere:
            OutRadius = FMath::Max(0.0, static_cast<double>(Shape.Sphere.Radius));
            return true;
        // A box of almost no size is swept as a point. For a real box the false result matters and
        // the radius is ignored.
        case ECollisionShape::Box:
            OutRadius = 0.0;
            return Shape.IsNearlyZero();
        case ECollisionShape::Capsule:
            OutRadius = FMath::Max(0.0, static_cast<double>(Shape.Capsule.Radius));
            // A half height that doesn't exceed the radius leaves no core, so the capsule is a
            // sphere and its rotation is irrelevant.
            return Shape.Capsule.HalfHeight <= Shape.Capsule.Radius;
        default:
            // A shape that is none of the three above is treated as a point, which makes the sweep
            // a line trace.
            OutRadius = 0.0;
            return true;
        }
    }

    bool MakeProbe(const FTargetFrame& Frame, const FQuat& Rotation, const FCollisionShape& Shape, FLocalProbe& Out)
    {
        // AsSphere has already taken the other kinds, so what is not a box here is a capsule.
        Out.bBox = Shape.ShapeType == ECollisionShape::Box;
        if (Out.bBox)
        {
            Out.HalfExtent = FVector(FMath::Max(0.0f, Shape.Box.HalfExtentX), FMath::Max(0.0f, Shape.Box.HalfExtentY),
                                     FMath::Max(0.0f, Shape.Box.HalfExtentZ));
        }
        else
        {
            Out.Radius = FMath::Max(0.0f, Shape.Capsule.Radius);
            // As for the target, the caps are part of the half height: half height 90 and radius
            // 40 leave a core of 50 to each side.
            Out.HalfSegment = FMath::Max(0.0, static_cast<double>(Shape.Capsule.HalfHeight) - Out.Radius);
        }
        if (!IsFiniteVector(Out.HalfExtent) || !std::isfinite(Out.Radius) || !std::isfinite(Out.HalfSegment))
        {
            return false;
        }
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // Each axis goes from the probe's frame to the world and from there into the target's
            // frame, so Frame must already be filled.
            Out.Axes[Axis] = Frame.ToLocalVector(Rotation.RotateVector(UnitAxis(Axis)));
        }
        return true;
    }
} // namespace

bool CollisionSweep::SweepSphere(const FVector& Start, const FVector& End, double Radius,
                                 const FCollisionGeometry& Target, FCollisionSweepHit& OutHit)
{
    return SweepSphereImpl(TEXT("SweepSphere"), Start, End, Radius, Target, OutHit);
}

bool CollisionSweep::LineTrace(const FVector& Start, const FVector& End, const FCollisionGeometry& Target,
                               FCollisionSweepHit& OutHit)
{
    // A line is a sphere of radius 0 and shares its path; the name passed along just labels the
    // warnings.
    return SweepSphereImpl(TEXT("LineTrace"), Start, End, 0.0, Target, OutHit);
}

bool CollisionSweep::SweepShape(const FVector& Start, const FVector& End, const FQuat& Rotation,
                                const FCollisionShape& Shape, const FCollisionGeometry& Target,
                                FCollisionSweepHit& OutHit)
{
    double Radius = 0.0;
    // On this path Rotation is neither used nor checked, since turning a sphere changes nothing.
    if (AsSphere(Shape, Radius))
    {
        return SweepSphereImpl(TEXT("SweepShape"), Start, End, Radius, Target, OutHit);
    }
    OutHit = FCollisionSweepHit();
    FTargetFrame Frame;
    FLocalProbe Probe;
    // The order matters: MakeProbe uses the rotation that MakeFrame writes, and the short circuit
    // keeps it from running on a rejected target.
    if (!IsFiniteVector(Start) || !IsFiniteVector(End) || !IsFiniteQuat(Rotation) ||
        !MakeFrame(Target, TEXT("SweepShape"), Frame) || !MakeProbe(Frame, Rotation, Shape, Probe))
    {
        UE_LOG(LogCollision, Warning, TEXT("SweepShape: ignored a sweep with a non-finite position, rotation or size"));
        return false;
    }
    FLocalHit Local;
    if (!SweepProbeLocal(Frame.Shape, Probe, Frame.ToLocalPoint(Start), Frame.ToLocalVector(End - Start), Local))
    {
        return false;
    }
    FillHit(Frame, Start, End, Local, OutHit);
    return true;
}

bool CollisionSweep::OverlapSphere(const FVector& Centre, double Radius, const FCollisionGeometry& Target,
                                   FCollisionSweepHit* OutPenetration)
{
    FCollisionSweepHit Hit;
    // With equal ends the move is zero, so a start that just touches is classed as free. A true
    // result therefore means an overlap deeper than TouchTolerance, with its depth in the hit.
    const bool bHit = SweepSphereImpl(TEXT("OverlapSphere"), Centre, Centre, Radius, Target, Hit);
    // Also written on a miss, where the caller gets a hit with default values.
    if (OutPenetration)
    {
        *OutPenetration = Hit;
    }
    return bHit;
}

bool CollisionSweep::OverlapShape(const FVector& Position, const FQuat& Rotation, const FCollisionShape& Shape,
                                  const FCollisionGeometry& Target, FCollisionSweepHit* OutPenetration)
{
    FCollisionSweepHit Hit;
    // The same zero-length sweep with a rotated shape, so mere touching is no overlap here either.
    // A shape that amounts to a sphere takes the sphere path inside SweepShape.
    const bool bHit = SweepShape(Position, Position, Rotation, Shape, Target, Hit);
    if (OutPenetration)
    {
        *OutPenetration = Hit;
    }
    return bHit;
}
