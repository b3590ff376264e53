/*
 * Keeps a static mesh's material slots, render geometry and bounds. Setting the geometry also
 * derives the bounds from its vertex positions, while SetBounds lets a caller give them directly.
 * Slots are addressed by index or found by name.
 */
#include "Engine/StaticMesh.h"

DEFINE_LOG_CATEGORY_STATIC(LogStaticMesh, Log, All);

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
    return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface.Get()
                                                       : nullptr;
}

void UStaticMesh::SetMaterial(int32 MaterialIndex, UMaterialInterface* NewMaterial)
{
    if (!StaticMaterials.IsValidIndex(MaterialIndex))
    {
        UE_LOG(LogStaticMesh, Warning, TEXT("%s: no material element %d (it has %d)"), *GetPathName(), MaterialIndex,
               StaticMaterials.Num());
        return;
    }
    StaticMaterials[MaterialIndex].MaterialInterface = NewMaterial;
}

int32 UStaticMesh::AddMaterial(UMaterialInterface* Material, FName SlotName)
{
    return StaticMaterials.Emplace(Material, SlotName);
}

int32 UStaticMesh::GetMaterialIndex(FName MaterialSlotName) const
{
    // The first match wins when slot names repeat; AddMaterial does not check for duplicates.
    return StaticMaterials.IndexOfByPredicate([MaterialSlotName](const FStaticMaterial& Material)
                                              { return Material.MaterialSlotName == MaterialSlotName; });
}

void UStaticMesh::SetBounds(const FVector& Origin, const FVector& Extent)
{
    BoundsOrigin = Origin;
    BoundsExtent = Extent.GetAbs();
}

void UStaticMesh::SetRenderGeometry(FStaticMeshRenderGeometry&& InGeometry)
{
    RenderGeometry = std::move(InGeometry);
    // An empty mesh leaves earlier bounds as they were, and Positions[0] below needs at least one
    // entry.
    if (RenderGeometry.Positions.IsEmpty())
    {
        return;
    }
    FVector Min = RenderGeometry.Positions[0];
    FVector Max = Min;
    for (const FVector& P : RenderGeometry.Positions)
    {
        Min = FVector(FMath::Min(Min.X, P.X), FMath::Min(Min.Y, P.Y), FMath::Min(Min.Z, P.Z));
        Max = FVector(FMath::Max(Max.X, P.X), FMath::Max(Max.Y, P.Y), FMath::Max(Max.Z, P.Z));
    }
    // Corners at X 2 and 10 give origin 6 and extent 4, the half size.
    SetBounds((Min + Max) * 0.5, (Max - Min) * 0.5);
}
