// FCollisionGeometry: one convex shape that the world's queries collide against: a
// box, a sphere, a capsule or a cylinder. Each is given in its own local frame, centred
// on the origin (capsule and cylinder standing along local Z), with unscaled sizes, and
// placed in the world by Transform, which may rotate, translate and scale each local
// axis differently. Scale acts in the local frame, so a scaled box stays a box, a scaled
// sphere becomes an ellipsoid and a scaled cylinder may get an elliptical cross-section;
// the queries collide with exactly that shape (mirroring scale counts by its size).
// The Make functions take any input: a negative or non-finite size is logged and
// becomes 0, and a capsule's half height (caps included) is never below its radius.
// Zero sizes are valid and make flat or point-like shapes. The caller keeps the
// transform's rotation normalised.
#pragma once

#include "CoreMinimal.h"
#include "Math/Transform.h"

enum class ECollisionGeometryType : uint8
{
    Box,
    Sphere,
    Capsule,
    Cylinder,
};

struct FCollisionGeometry
{
    ECollisionGeometryType Type = ECollisionGeometryType::Box;
    // Box only: half the box's size along each local axis.
    FVector BoxHalfExtent = FVector(0.0, 0.0, 0.0);
    // Sphere, capsule and cylinder.
    double Radius = 0.0;
    // Capsule: centre to the tip of a cap. Cylinder: centre to a flat end.
    double HalfHeight = 0.0;
    FTransform Transform;

    static FCollisionGeometry MakeBox(const FVector& HalfExtent, const FTransform& InTransform);
    static FCollisionGeometry MakeSphere(double InRadius, const FTransform& InTransform);
    static FCollisionGeometry MakeCapsule(double InRadius, double InHalfHeight, const FTransform& InTransform);
    static FCollisionGeometry MakeCylinder(double InRadius, double InHalfHeight, const FTransform& InTransform);
};
