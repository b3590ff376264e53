/*
 * Gives sphere and box components their collision volumes. The setters store unscaled,
 * non-negative sizes, and the world scale comes in only when a volume is queried.
 * GetCollisionShape returns a world-sized shape without placement, while GetCollisionGeometry
 * appends the unscaled size with a transform that carries the scale.
 */
#include "Collision/CollisionGeometry.h"
#include "Components/BoxComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/SphereComponent.h"

DEFINE_LOG_CATEGORY_STATIC(LogShapeComponent, Log, All);

UShapeComponent::UShapeComponent() : ShapeColor(223, 149, 157, 255)
{
    bHiddenInGame = true;
    CastShadow = false;
}

USphereComponent::USphereComponent() = default;

void USphereComponent::InitSphereRadius(float InSphereRadius)
{
    if (InSphereRadius < 0.0f)
    {
        UE_LOG(LogShapeComponent, Warning, TEXT("%s: sphere radius %f is negative, using 0"), *GetPathName(),
               InSphereRadius);
        InSphereRadius = 0.0f;
    }
    SphereRadius = InSphereRadius;
}

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    InitSphereRadius(InSphereRadius);
}

// A sphere has one radius, so the smallest absolute axis scale wins: (2, -1, 3) gives 1.
float USphereComponent::GetShapeScale() const
{
    return static_cast<float>(GetComponentTransform().GetScale3D().GetAbs().GetMin());
}

FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const
{
    // Inflation is added after scaling, in world units: radius 50 at scale 2 with inflation 5
    // gives 105. The outer clamp stops a large negative inflation at zero.
    return FCollisionShape::MakeSphere(FMath::Max(0.0f, FMath::Max(0.0f, SphereRadius) * GetShapeScale() + Inflation));
}

void USphereComponent::GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const
{
    const FTransform& ToWorld = GetComponentTransform();
    // Swaps the component's per-axis scale for the uniform one, so the sphere is not stretched and
    // matches GetCollisionShape.
    const FTransform Placement(ToWorld.GetRotation(), ToWorld.GetLocation(), FVector(GetShapeScale()));
    OutGeometry.Add(FCollisionGeometry::MakeSphere(FMath::Max(0.0f, SphereRadius), Placement));
}

UBoxComponent::UBoxComponent() = default;

void UBoxComponent::InitBoxExtent(const FVector& InBoxExtent)
{
    if (InBoxExtent.X < 0.0 || InBoxExtent.Y < 0.0 || InBoxExtent.Z < 0.0)
    {
        UE_LOG(LogShapeComponent, Warning, TEXT("%s: negative box extent (%f, %f, %f), using 0 there"), *GetPathName(),
               InBoxExtent.X, InBoxExtent.Y, InBoxExtent.Z);
    }
    // Each axis is clamped on its own: (10, -5, 20) becomes (10, 0, 20).
    BoxExtent = FVector(FMath::Max(0.0, InBoxExtent.X), FMath::Max(0.0, InBoxExtent.Y), FMath::Max(0.0, InBoxExtent.Z));
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
    InitBoxExtent(InBoxExtent);
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
    return BoxExtent * GetComponentTransform().GetScale3D().GetAbs();
}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
    return FCollisionShape::MakeBox(GetScaledBoxExtent() + FVector(Inflation));
}

void UBoxComponent::GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const
{
    OutGeometry.Add(FCollisionGeometry::MakeBox(BoxExtent, GetComponentTransform()));
}
