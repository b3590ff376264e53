/*
 * Holds the pose of a skinned mesh and answers bone, socket and material queries about it.
 * BoneSpaceTransforms stores each bone relative to its parent, and RefreshBoneTransforms chains
 * these into ComponentSpaceTransforms, which the bone and socket queries read. Both arrays follow
 * the asset's skeleton, so AllocateTransformData has to run before a refresh whenever the asset
 * changes. With no asset, an empty skeleton stands in and lookups take their miss paths.
 */
#include "Components/SkinnedMeshComponent.h"
#include "Engine/SkinnedAsset.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogSkinnedMesh, Log, All);

USkinnedMeshComponent::USkinnedMeshComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void USkinnedMeshComponent::OnRegister()
{
    Super::OnRegister();
    // Covers an asset that is already assigned while the arrays have not been sized for it. When
    // the counts agree, registering again keeps the current pose.
    if (SkinnedAsset && ComponentSpaceTransforms.Num() != GetRefSkeletonOrEmpty().GetNum())
    {
        AllocateTransformData(true);
        RefreshBoneTransforms();
    }
}

void USkinnedMeshComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                          FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Time advances before the refresh, so the bones show this frame's pose and not the previous
    // one.
    TickPose(DeltaTime, false);
    RefreshBoneTransforms(ThisTickFunction);
}

void USkinnedMeshComponent::SetSkinnedAssetAndUpdate(USkinnedAsset* NewMesh, bool bReinitPose)
{
    if (NewMesh == SkinnedAsset)
    {
        return;
    }
    SkinnedAsset = NewMesh;
    AllocateTransformData(bReinitPose);
    RefreshBoneTransforms();
}

const FReferenceSkeleton& USkinnedMeshComponent::GetRefSkeletonOrEmpty() const
{
    // Static because a reference to it is returned. It lets callers skip the null test on the
    // asset.
    static const FReferenceSkeleton Empty;
    return SkinnedAsset ? SkinnedAsset->GetRefSkeleton() : Empty;
}

void USkinnedMeshComponent::AllocateTransformData(bool bReinitPose)
{
    const FReferenceSkeleton& Skeleton = GetRefSkeletonOrEmpty();
    // The old pose survives only if the caller allows it and the bone count is unchanged: going
    // from 60 to 40 bones reloads the reference pose regardless.
    if (bReinitPose || BoneSpaceTransforms.Num() != Skeleton.GetNum())
    {
        BoneSpaceTransforms = Skeleton.GetRefBonePose();
    }
    // Only resizes. The contents are not valid for the new skeleton until RefreshBoneTransforms
    // runs.
    ComponentSpaceTransforms.SetNum(Skeleton.GetNum());
}

void USkinnedMeshComponent::RefreshBoneTransforms(FActorComponentTickFunction* TickFunction)
{
    UpdateBoneSpacePose();
    const FReferenceSkeleton& Skeleton = GetRefSkeletonOrEmpty();
    const int32 NumBones = FMath::Min(Skeleton.GetNum(), BoneSpaceTransforms.Num());
    check(ComponentSpaceTransforms.Num() >= NumBones);
    for (int32 i = 0; i < NumBones; ++i)
    {
        const int32 Parent = Skeleton.GetParentIndex(i);
        // Relies on parents preceding their children in the skeleton, since the parent's result
        // must already be final. With no rotation or scale, a root at X 10 and a child offset of 5
        // put the child at X 15.
        ComponentSpaceTransforms[i] =
            Parent == INDEX_NONE ? BoneSpaceTransforms[i] : BoneSpaceTransforms[i] * ComponentSpaceTransforms[Parent];
    }
    // Attached children may follow a bone, so they need new world transforms even when this
    // component itself has not moved.
    if (GetNumChildrenComponents() > 0)
    {
        UpdateComponentToWorld();
    }
}

int32 USkinnedMeshComponent::GetNumBones() const
{
    return GetRefSkeletonOrEmpty().GetNum();
}

int32 USkinnedMeshComponent::GetBoneIndex(FName BoneName) const
{
    return GetRefSkeletonOrEmpty().FindBoneIndex(BoneName);
}

FName USkinnedMeshComponent::GetBoneName(int32 BoneIndex) const
{
    return GetRefSkeletonOrEmpty().GetBoneName(BoneIndex);
}

FName USkinnedMeshComponent::GetParentBone(FName BoneName) const
{
    const FReferenceSkeleton& Skeleton = GetRefSkeletonOrEmpty();
    return Skeleton.GetBoneName(Skeleton.GetParentIndex(Skeleton.FindBoneIndex(BoneName)));
}

// One flag serves all names and calling functions on this component, so a bad name queried every
// frame cannot flood the log.
void USkinnedMeshComponent::WarnUnknownBone(const TCHAR* Function, FName BoneName) const
{
    if (!bWarnedUnknownBone)
    {
        bWarnedUnknownBone = true;
        UE_LOG(LogSkinnedMesh, Warning,
               TEXT("%s: %s: no bone named '%s'; unknown bones read identity (further misses are not logged)"),
               *GetPathName(), Function, *BoneName.ToString());
    }
}

FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
    return GetBoneTransform(BoneIndex, GetComponentTransform());
}

FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex, const FTransform& LocalToWorld) const
{
    // A miss gives plain identity, without LocalToWorld applied and without a warning.
    if (!ComponentSpaceTransforms.IsValidIndex(BoneIndex))
    {
        return FTransform::Identity;
    }
    return ComponentSpaceTransforms[BoneIndex] * LocalToWorld;
}

FQuat USkinnedMeshComponent::GetBoneQuaternion(FName BoneName, EBoneSpaces::Type Space) const
{
    const int32 BoneIndex = GetBoneIndex(BoneName);
    // Tests the pose array and not just the index, because a bone can exist in the skeleton before
    // the transforms are allocated.
    if (!ComponentSpaceTransforms.IsValidIndex(BoneIndex))
    {
        WarnUnknownBone(TEXT("GetBoneQuaternion"), BoneName);
        return FQuat::Identity;
    }
    const FTransform& ComponentSpace = ComponentSpaceTransforms[BoneIndex];
    if (Space == EBoneSpaces::ComponentSpace)
    {
        return ComponentSpace.GetRotation();
    }
    return (ComponentSpace * GetComponentTransform()).GetRotation();
}

FVector USkinnedMeshComponent::GetBoneLocation(FName BoneName, EBoneSpaces::Type Space) const
{
    const int32 BoneIndex = GetBoneIndex(BoneName);
    if (!ComponentSpaceTransforms.IsValidIndex(BoneIndex))
    {
        WarnUnknownBone(TEXT("GetBoneLocation"), BoneName);
        return FVector::ZeroVector;
    }
    const FTransform& ComponentSpace = ComponentSpaceTransforms[BoneIndex];
    if (Space == EBoneSpaces::ComponentSpace)
    {
        return ComponentSpace.GetLocation();
    }
    // Applies the component's scale, rotation and translation: a bone at X 10, under a component
    // at X 100 with scale 2 and no rotation, lands at X 120.
    return GetComponentTransform().TransformPosition(ComponentSpace.GetLocation());
}

// Treats bone names as sockets. An empty name, or one without a pose entry, falls back to the base
// class.
FTransform USkinnedMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    const int32 BoneIndex = InSocketName.IsNone() ? INDEX_NONE : GetBoneIndex(InSocketName);
    if (!ComponentSpaceTransforms.IsValidIndex(BoneIndex))
    {
        return Super::GetSocketTransform(InSocketName, TransformSpace);
    }
    const FTransform& ComponentSpace = ComponentSpaceTransforms[BoneIndex];
    switch (TransformSpace)
    {
    case RTS_Component:
        return ComponentSpace;
    case RTS_ParentBoneSpace:
    {
        const int32 Parent = GetRefSkeletonOrEmpty().GetParentIndex(BoneIndex);
        // Undoes the parent's transform, recovering the bone's local offset: 15 under a parent at
        // 10 gives 5. A root has no parent, so its component-space transform is returned.
        return Parent == INDEX_NONE ? ComponentSpace
                                    : ComponentSpace.GetRelativeTransform(ComponentSpaceTransforms[Parent]);
    }
    case RTS_Actor:
    {
        const FTransform World = ComponentSpace * GetComponentTransform();
        const AActor* Owner = GetOwner();
        // Without an owning actor there is nothing to be relative to, so the world transform is
        // returned.
        return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
    }
    default:
        return ComponentSpace * GetComponentTransform();
    }
}

bool USkinnedMeshComponent::DoesSocketExist(FName InSocketName) const
{
    return GetBoneIndex(InSocketName) != INDEX_NONE || Super::DoesSocketExist(InSocketName);
}

bool USkinnedMeshComponent::HasAnySockets() const
{
    // Every bone counts as a socket, in line with DoesSocketExist.
    return GetNumBones() > 0 || Super::HasAnySockets();
}

// The material queries forward to the asset. Without one they report 0, INDEX_NONE or null.
int32 USkinnedMeshComponent::GetNumMaterials() const
{
    return SkinnedAsset ? SkinnedAsset->GetNumMaterials() : 0;
}

int32 USkinnedMeshComponent::GetMaterialIndex(FName MaterialSlotName) const
{
    return SkinnedAsset ? SkinnedAsset->GetMaterialIndex(MaterialSlotName) : INDEX_NONE;
}

UMaterialInterface* USkinnedMeshComponent::GetAssetMaterial(int32 ElementIndex) const
{
    return SkinnedAsset ? SkinnedAsset->GetMaterial(ElementIndex) : nullptr;
}
