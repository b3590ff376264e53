// FCollisionShape: the shape a sweep or overlap query moves or tests: a line (a
// zero-size shape, for traces), a sphere, an axis-aligned box given by its half
// extents (rotated by the query's rotation), or a capsule standing along Z.
// Sizes are in world units and already scaled; a shape with every size near zero
// behaves as a line.
#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
    enum Type : uint8
    {
        Line,
        Box,
        Sphere,
        Capsule,
    };
}

struct FCollisionShape
{
    // Says which union member below holds the sizes. The setters change it together with that
    // member; changing it by hand would leave sizes that belong to another shape.
    ECollisionShape::Type ShapeType = ECollisionShape::Line;

    // The three structs share the same storage, so setting one shape overwrites the sizes of the
    // previous one.
    union
    {
        struct
        {
            float HalfExtentX;
            float HalfExtentY;
            float HalfExtentZ;
        } Box;
        struct
        {
            float Radius;
        } Sphere;
        struct
        {
            float Radius;
            float HalfHeight;
        } Capsule;
    };

    // Box is the largest member, so zeroing its three floats clears the storage of Sphere and
    // Capsule too.
    FCollisionShape() { Box.HalfExtentX = Box.HalfExtentY = Box.HalfExtentZ = 0.0f; }

    // The Make functions start from a default line and go through the matching setter, so they
    // clamp sizes exactly as the setters do.
    static FCollisionShape MakeSphere(float SphereRadius)
    {
        FCollisionShape Shape;
        Shape.SetSphere(SphereRadius);
        return Shape;
    }
    static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
    {
        FCollisionShape Shape;
        Shape.SetBox(BoxHalfExtent);
        return Shape;
    }
    static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
    {
        FCollisionShape Shape;
        Shape.SetCapsule(CapsuleRadius, CapsuleHalfHeight);
        return Shape;
    }

    void SetSphere(float InRadius)
    {
        ShapeType = ECollisionShape::Sphere;
        Sphere.Radius = InRadius < 0.0f ? 0.0f : InRadius;
    }
    void SetBox(const FVector& HalfExtent)
    {
        // Each axis is clamped on its own: (-5, 20, 30) is stored as (0, 20, 30), a flat box.
        ShapeType = ECollisionShape::Box;
        Box.HalfExtentX = static_cast<float>(HalfExtent.X < 0.0 ? 0.0 : HalfExtent.X);
        Box.HalfExtentY = static_cast<float>(HalfExtent.Y < 0.0 ? 0.0 : HalfExtent.Y);
        Box.HalfExtentZ = static_cast<float>(HalfExtent.Z < 0.0 ? 0.0 : HalfExtent.Z);
    }
    // The half height includes the caps and is never below the radius.
    void SetCapsule(float InRadius, float InHalfHeight)
    {
        ShapeType = ECollisionShape::Capsule;
        Capsule.Radius = InRadius < 0.0f ? 0.0f : InRadius;
        // Compares with the stored radius, so the radius must be clamped and written first. Radius
        // 40 with half height 10 stores 40 and 40, which is a sphere; -3 with -1 stores 0 and 0.
        Capsule.HalfHeight = InHalfHeight < Capsule.Radius ? Capsule.Radius : InHalfHeight;
    }

    bool IsLine() const { return ShapeType == ECollisionShape::Line; }
    bool IsBox() const { return ShapeType == ECollisionShape::Box; }
    bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
    bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }

    bool IsNearlyZero() const
    {
        constexpr float Tolerance = 1.e-4f;
        switch (ShapeType)
        {
        case ECollisionShape::Box:
            // All three axes must be tiny: a flat box of (50, 50, 0) still has an area to sweep
            // and is not reduced to a line.
            return Box.HalfExtentX <= Tolerance && Box.HalfExtentY <= Tolerance && Box.HalfExtentZ <= Tolerance;
        case ECollisionShape::Sphere:
            return Sphere.Radius <= Tolerance;
        case ECollisionShape::Capsule:
            return Capsule.Radius <= Tolerance;
        default:
            return true;
        }
    }

    // Half size of the box that encloses the unrotated shape; a capsule of radius 42 and half
    // height 96 gives (42, 42, 96), and a line gives zero.
    FVector GetExtent() const
    {
        switch (ShapeType)
        {
        case ECollisionShape::Box:
            return FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ);
        case ECollisionShape::Sphere:
            return FVector(Sphere.Radius, Sphere.Radius, Sphere.Radius);
        case ECollisionShape::Capsule:
            return FVector(Capsule.Radius, Capsule.Radius, Capsule.HalfHeight);
        default:
            return FVector(0.0, 0.0, 0.0);
        }
    }
    // This getter and the three below read their union member without looking at ShapeType, so
    // check the type first. GetExtent does that itself.
    FVector GetBox() const { return FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ); }
    float GetSphereRadius() const { return Sphere.Radius; }
    float GetCapsuleRadius() const { return Capsule.Radius; }
    float GetCapsuleHalfHeight() const { return Capsule.HalfHeight; }

    // Only declared here, because the struct is still incomplete at this point; the definition
    // belongs in one source file.
    static const FCollisionShape LineShape;
};
