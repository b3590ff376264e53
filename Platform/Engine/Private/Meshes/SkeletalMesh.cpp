/*
 * Answers skeleton and material queries, with an empty skeleton, nullptr or INDEX_NONE when there
 * is nothing to return.
 */
#include "Engine/SkeletalMesh.h"
#include "Engine/SkinnedAsset.h"

const FReferenceSkeleton& USkinnedAsset::GetRefSkeleton() const
{
    // Static, so the returned reference outlives the call.
    static const FReferenceSkeleton Empty;
    return Empty;
}

UMaterialInterface* USkeletalMesh::GetMaterial(int32 MaterialIndex) const
{
    return Materials.IsValidIndex(MaterialIndex) ? Materials[MaterialIndex].MaterialInterface.Get() : nullptr;
}

int32 USkeletalMesh::GetMaterialIndex(FName MaterialSlotName) const
{
    return Materials.IndexOfByPredicate([MaterialSlotName](const FSkeletalMaterial& Material)
                                        { return Material.MaterialSlotName == MaterialSlotName; });
}
