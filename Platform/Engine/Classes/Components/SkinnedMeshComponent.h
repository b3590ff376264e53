// USkinnedMeshComponent: draws a skinned asset in a pose. The pose lives in two
// arrays: BoneSpaceTransforms, each bone relative to its parent, which subclasses
// write (animation, direct posing), and ComponentSpaceTransforms, each bone relative
// to the component, which RefreshBoneTransforms publishes from the first. The engine
// refreshes when the component ticks (and when an asset is set), so the bone queries
// here (GetBoneQuaternion, GetBoneLocation, GetBoneTransform, bone sockets) answer
// from the last refresh, not from writes made since. An unknown bone reads the
// identity rotation and the origin; the first such query of a component is logged.
// Bones are sockets: a child attached at a bone name follows that bone.
#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "ReferenceSkeleton.h"
#include "SkinnedMeshComponent.generated.h"

class USkinnedAsset;

namespace EBoneSpaces
{
    enum Type : uint8
    {
        WorldSpace,
        ComponentSpace,
    };
}

UCLASS(Abstract)
class ENGINE_API USkinnedMeshComponent : public UMeshComponent
{
    GENERATED_BODY()

public:
    USkinnedMeshComponent();

    virtual void OnRegister() override;
    virtual void TickComponent(float DeltaTime, ELevelTick TickType,
                               FActorComponentTickFunction* ThisTickFunction) override;

    // Sets the asset and publishes its pose at once. The local pose restarts from the
    // reference pose when bReinitPose is set or the skeleton's bone count changed.
    virtual void SetSkinnedAssetAndUpdate(USkinnedAsset* NewMesh, bool bReinitPose = true);
    USkinnedAsset* GetSkinnedAsset() const { return SkinnedAsset; }

    int32 GetNumBones() const;
    // INDEX_NONE without an asset or for a bone it does not have.
    int32 GetBoneIndex(FName BoneName) const;
    // NAME_None for an index out of range.
    FName GetBoneName(int32 BoneIndex) const;
    FName GetParentBone(FName BoneName) const;

    // From the last pose refresh.
    FQuat GetBoneQuaternion(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;
    FVector GetBoneLocation(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;
    // World transform of a bone from the last refresh; identity for a bad index.
    FTransform GetBoneTransform(int32 BoneIndex) const;
    FTransform GetBoneTransform(int32 BoneIndex, const FTransform& LocalToWorld) const;
    const TArray<FTransform>& GetComponentSpaceTransforms() const { return ComponentSpaceTransforms; }
    const TArray<FTransform>& GetBoneSpaceTransforms() const { return BoneSpaceTransforms; }

    virtual FTransform GetSocketTransform(FName InSocketName,
                                          ERelativeTransformSpace TransformSpace = RTS_World) const override;
    virtual bool DoesSocketExist(FName InSocketName) const override;
    virtual bool HasAnySockets() const override;

    virtual int32 GetNumMaterials() const override;
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const override;

    // Publishes the local pose (after the subclass has posed it) as component space
    // and moves children attached to bones along.
    virtual void RefreshBoneTransforms(FActorComponentTickFunction* TickFunction = nullptr);
    // Advances whatever drives the pose (animation time); called by the tick first.
    virtual void TickPose(float DeltaTime, bool bNeedsValidRootMotion) {}

protected:
    virtual UMaterialInterface* GetAssetMaterial(int32 ElementIndex) const override;
    // Sizes the pose arrays to the asset's skeleton.
    virtual void AllocateTransformData(bool bReinitPose);
    // Fills BoneSpaceTransforms just before a refresh publishes them.
    virtual void UpdateBoneSpacePose() {}
    // The asset's skeleton, or an empty one.
    const FReferenceSkeleton& GetRefSkeletonOrEmpty() const;
    // Logs the first unknown-bone query of this component only.
    void WarnUnknownBone(const TCHAR* Function, FName BoneName) const;

    TArray<FTransform> BoneSpaceTransforms;
    TArray<FTransform> ComponentSpaceTransforms;

private:
    UPROPERTY()
    TObjectPtr<USkinnedAsset> SkinnedAsset;

    mutable bool bWarnedUnknownBone = false;
};
