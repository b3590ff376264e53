/*
 * Resolves mesh materials and derives collision shapes from a static mesh asset. A material lookup
 * tries the component's override array first and then GetAssetMaterial, which the static mesh
 * component answers from its asset. Without a mesh, the static mesh component reports no
 * materials, no geometry and a line as its shape.
 */
#include "Components/MeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"

DEFINE_LOG_CATEGORY_STATIC(LogMeshComponent, Log, All);

int32 UMeshComponent::GetNumMaterials() const
{
    return OverrideMaterials.Num();
}

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
    // A null entry counts as no override, so setting null on an element brings the asset's
    // material back.
    if (OverrideMaterials.IsValidIndex(ElementIndex) && OverrideMaterials[ElementIndex])
    {
        return OverrideMaterials[ElementIndex];
    }
    return GetAssetMaterial(ElementIndex);
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
    // The upper limit also bounds how far one call can grow the array below.
    if (ElementIndex < 0 || ElementIndex >= MaxMaterialElements)
    {
        UE_LOG(LogMeshComponent, Warning, TEXT("%s: SetMaterial(%d) ignored, element indices run from 0 to %d"),
               *GetPathName(), ElementIndex, MaxMaterialElements - 1);
        return;
    }
    if (OverrideMaterials.Num() <= ElementIndex)
    {
        // Slots added in between are null and keep showing the asset's material: SetMaterial(3) on
        // an empty array makes four entries, with 0 to 2 null.
        OverrideMaterials.SetNum(ElementIndex + 1);
    }
    OverrideMaterials[ElementIndex] = Material;
}

void UMeshComponent::SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material)
{
    const int32 Index = GetMaterialIndex(MaterialSlotName);
    if (Index == INDEX_NONE)
    {
        UE_LOG(LogMeshComponent, Warning, TEXT("%s: no material slot named %s"), *GetPathName(),
               *MaterialSlotName.ToString());
        return;
    }
    SetMaterial(Index, Material);
}

UStaticMeshComponent::UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
    if (NewMesh == StaticMesh)
    {
        return false;
    }
    // Before registration or before play begins, a static component may still be given its mesh.
    if (Mobility == EComponentMobility::Static && IsRegistered() && HasBegunPlay())
    {
        UE_LOG(LogMeshComponent, Warning, TEXT("%s: a static component's mesh cannot change in play"), *GetPathName());
        return false;
    }
    StaticMesh = NewMesh;
    return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
    return StaticMesh ? StaticMesh->GetStaticMaterials().Num() : 0;
}

int32 UStaticMeshComponent::GetMaterialIndex(FName MaterialSlotName) const
{
    return StaticMesh ? StaticMesh->GetMaterialIndex(MaterialSlotName) : INDEX_NONE;
}

UMaterialInterface* UStaticMeshComponent::GetAssetMaterial(int32 ElementIndex) const
{
    return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

FCollisionShape UStaticMeshComponent::GetCollisionShape(float Inflation) const
{
    // MoveComponentImpl does not sweep a line shape, so a mesh without geometry moves unhindered.
    if (!StaticMesh || StaticMesh->GetCollisionGeometry().IsEmpty())
    {
        return FCollisionShape::LineShape;
    }
    // A moving mesh sweeps with its first shape, as a box or a sphere.
    const FCollisionGeometry& Shape = StaticMesh->GetCollisionGeometry()[0];
    // The shape's own scale and the component's are combined; the absolute value keeps a mirrored
    // mesh from producing negative extents.
    const FVector Scale = (Shape.Transform * GetComponentTransform()).GetScale3D().GetAbs();
    switch (Shape.Type)
    {
    case ECollisionGeometryType::Sphere:
        // A sphere cannot stretch, so the smallest axis counts: radius 50 at scale (1, 2, 3) stays
        // 50. Inflation is added after scaling, in world units.
        return FCollisionShape::MakeSphere(static_cast<float>(Shape.Radius * Scale.GetMin()) + Inflation);
    case ECollisionGeometryType::Box:
        return FCollisionShape::MakeBox(Shape.BoxHalfExtent * Scale + FVector(Inflation));
    default:
        // Other shapes become a box reaching Radius along X and Y and HalfHeight along Z.
        return FCollisionShape::MakeBox(FVector(Shape.Radius, Shape.Radius, Shape.HalfHeight) * Scale +
                                        FVector(Inflation));
    }
}

void UStaticMeshComponent::GetCollisionGeometry(TArray<FCollisionGeometry>& OutGeometry) const
{
    if (!StaticMesh)
    {
        return;
    }
    for (const FCollisionGeometry& Local : StaticMesh->GetCollisionGeometry())
    {
        // Pieces are appended, so entries already in OutGeometry remain.
        FCollisionGeometry& World = OutGeometry.Emplace_GetRef(Local);
        World.Transform = Local.Transform * GetComponentTransform();
    }
}
