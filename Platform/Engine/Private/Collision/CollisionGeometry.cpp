/*
 * Builds descriptions of box, sphere, capsule and cylinder targets from a few sizes and a
 * transform. Each factory passes its sizes through one check that turns a negative or non-finite
 * number into 0 with a warning, so a bad size yields a flat or empty shape and not a failure. The
 * transform is stored without a check.
 */
#include "Collision/CollisionGeometry.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogCollisionGeometry, Log, All);

namespace
{
    double SanitiseSize(double Value, const TCHAR* What)
    {
        // Infinity would pass the >= 0 comparison alone, so it needs std::isfinite; NaN fails both
        // tests.
        if (std::isfinite(Value) && Value >= 0.0)
        {
            return Value;
        }
        UE_LOG(LogCollisionGeometry, Warning, TEXT("Collision geometry: %s %f is not a size; using 0"), What, Value);
        return 0.0;
    }
} // namespace

FCollisionGeometry FCollisionGeometry::MakeBox(const FVector& HalfExtent, const FTransform& InTransform)
{
    FCollisionGeometry Geometry;
    Geometry.Type = ECollisionGeometryType::Box;
    Geometry.BoxHalfExtent = FVector(SanitiseSize(HalfExtent.X, TEXT("box half extent X")),
                                     SanitiseSize(HalfExtent.Y, TEXT("box half extent Y")),
                                     SanitiseSize(HalfExtent.Z, TEXT("box half extent Z")));
    Geometry.Transform = InTransform;
    return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeSphere(double InRadius, const FTransform& InTransform)
{
    FCollisionGeometry Geometry;
    Geometry.Type = ECollisionGeometryType::Sphere;
    Geometry.Radius = SanitiseSize(InRadius, TEXT("sphere radius"));
    Geometry.Transform = InTransform;
    return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeCapsule(double InRadius, double InHalfHeight, const FTransform& InTransform)
{
    FCollisionGeometry Geometry;
    Geometry.Type = ECollisionGeometryType::Capsule;
    Geometry.Radius = SanitiseSize(InRadius, TEXT("capsule radius"));
    // The half height includes the round caps, so it can't be less than the radius, which has to
    // be set first: radius 30 with half height 20 is stored as 30, a plain sphere.
    Geometry.HalfHeight = FMath::Max(SanitiseSize(InHalfHeight, TEXT("capsule half height")), Geometry.Radius);
    Geometry.Transform = InTransform;
    return Geometry;
}

FCollisionGeometry FCollisionGeometry::MakeCylinder(double InRadius, double InHalfHeight, const FTransform& InTransform)
{
    FCollisionGeometry Geometry;
    Geometry.Type = ECollisionGeometryType::Cylinder;
    Geometry.Radius = SanitiseSize(InRadius, TEXT("cylinder radius"));
    Geometry.HalfHeight = SanitiseSize(InHalfHeight, TEXT("cylinder half height"));
    Geometry.Transform = InTransform;
    return Geometry;
}
