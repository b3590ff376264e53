// USkeletalMesh: a skinned mesh asset: the reference skeleton, one material per
// element, and the skinned render geometry (each vertex bound to up to four bones
// with weights) a renderer draws. Bone lookups are by name through the skeleton.
#pragma once

#include "CoreMinimal.h"
#include "Engine/SkinnedAsset.h"
#include "SkeletalMesh.generated.h"

USTRUCT()
struct FSkeletalMaterial
{
    GENERATED_BODY()

    FSkeletalMaterial() = default;
    FSkeletalMaterial(UMaterialInterface* InMaterial, FName InSlotName)
        : MaterialInterface(InMaterial), MaterialSlotName(InSlotName)
    {
    }

    UPROPERTY()
    TObjectPtr<UMaterialInterface> MaterialInterface;

    UPROPERTY()
    FName MaterialSlotName;
};

// One skinned vertex: bind-pose position and normal in mesh space, and its bones.
struct FSkinnedVertex
{
    FVector Position = FVector(0.0, 0.0, 0.0);
    FVector Normal = FVector(0.0, 0.0, 1.0);
    int32 BoneIndices[4] = {0, 0, 0, 0};
    float BoneWeights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

struct FSkeletalMeshRenderGeometry
{
    TArray<FSkinnedVertex> Vertices;
    TArray<uint32> Indices;
    // Material element of each triangle.
    TArray<int32> TriangleMaterials;

    bool IsEmpty() const { return Indices.IsEmpty(); }
};

UCLASS()
class ENGINE_API USkeletalMesh : public USkinnedAsset
{
    GENERATED_BODY()

public:
    FReferenceSkeleton& GetRefSkeleton() { return RefSkeleton; }
    virtual const FReferenceSkeleton& GetRefSkeleton() const override { return RefSkeleton; }

    const TArray<FSkeletalMaterial>& GetMaterials() const { return Materials; }
    void SetMaterials(const TArray<FSkeletalMaterial>& InMaterials) { Materials = InMaterials; }
    virtual int32 GetNumMaterials() const override { return Materials.Num(); }
    virtual UMaterialInterface* GetMaterial(int32 MaterialIndex) const override;
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const override;

    const FSkeletalMeshRenderGeometry& GetRenderGeometry() const { return RenderGeometry; }
    void SetRenderGeometry(FSkeletalMeshRenderGeometry&& InGeometry) { RenderGeometry = std::move(InGeometry); }

private:
    FReferenceSkeleton RefSkeleton;

    UPROPERTY()
    TArray<FSkeletalMaterial> Materials;

    FSkeletalMeshRenderGeometry RenderGeometry;
};
