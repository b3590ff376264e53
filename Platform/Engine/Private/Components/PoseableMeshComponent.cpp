/*
 * Lets callers pose single bones by name, in world or component space, while the pose is stored
 * relative to each bone's parent. Reads multiply up the parent chain, and writes divide the
 * parent's transform back out. The location, rotation and scale setters read the whole transform,
 * change one part and write it back in the same space. An unknown bone reads as identity and
 * ignores writes.
 */
#include "Components/PoseableMeshComponent.h"

// BoneIndex must be valid for BoneSpaceTransforms; callers check it or derive it from a checked
// bone.
FTransform UPoseableMeshComponent::ComputeComponentSpaceTransform(int32 BoneIndex) const
{
    const FReferenceSkeleton& Skeleton = GetRefSkeletonOrEmpty();
    FTransform Result = BoneSpaceTransforms[BoneIndex];
    for (int32 Parent = Skeleton.GetParentIndex(BoneIndex); Parent != INDEX_NONE;
         Parent = Skeleton.GetParentIndex(Parent))
    {
        // The child stands on the left because its transform applies first. With unrotated,
        // unscaled bones, a local offset of 5 under a parent at 10 ends at 15.
        Result = Result * BoneSpaceTransforms[Parent];
    }
    return Result;
}

FTransform UPoseableMeshComponent::GetBoneTransformByName(FName BoneName, EBoneSpaces::Type BoneSpace) const
{
    const int32 BoneIndex = GetBoneIndex(BoneName);
    // This covers an unknown name as well as a pose array that has no entry for the bone.
    if (!BoneSpaceTransforms.IsValidIndex(BoneIndex))
    {
        return FTransform::Identity;
    }
    const FTransform ComponentSpace = ComputeComponentSpaceTransform(BoneIndex);
    return BoneSpace == EBoneSpaces::WorldSpace ? ComponentSpace * GetComponentTransform() : ComponentSpace;
}

FVector UPoseableMeshComponent::GetBoneLocationByName(FName BoneName, EBoneSpaces::Type BoneSpace) const
{
    return GetBoneTransformByName(BoneName, BoneSpace).GetLocation();
}

FRotator UPoseableMeshComponent::GetBoneRotationByName(FName BoneName, EBoneSpaces::Type BoneSpace) const
{
    return GetBoneTransformByName(BoneName, BoneSpace).Rotator();
}

FVector UPoseableMeshComponent::GetBoneScaleByName(FName BoneName, EBoneSpaces::Type BoneSpace) const
{
    return GetBoneTransformByName(BoneName, BoneSpace).GetScale3D();
}

void UPoseableMeshComponent::SetBoneTransformByName(FName BoneName, const FTransform& InTransform,
                                                    EBoneSpaces::Type BoneSpace)
{
    const int32 BoneIndex = GetBoneIndex(BoneName);
    if (!BoneSpaceTransforms.IsValidIndex(BoneIndex))
    {
        return;
    }
    FTransform ComponentSpace = InTransform;
    if (BoneSpace == EBoneSpaces::WorldSpace)
    {
        // Remove the component's placement first, as the parent transform used below is in
        // component space.
        ComponentSpace = InTransform.GetRelativeTransform(GetComponentTransform());
    }
    const int32 Parent = GetRefSkeletonOrEmpty().GetParentIndex(BoneIndex);
    FTransform Local = Parent == INDEX_NONE
                           ? ComponentSpace
                           : ComponentSpace.GetRelativeTransform(ComputeComponentSpaceTransform(Parent));
    Local.NormalizeRotation();
    // Only this bone's entry changes. Its descendants are stored relative to it, so they follow
    // along without being rewritten.
    BoneSpaceTransforms[BoneIndex] = Local;
}

void UPoseableMeshComponent::SetBoneLocationByName(FName BoneName, FVector InLocation, EBoneSpaces::Type BoneSpace)
{
    FTransform Current = GetBoneTransformByName(BoneName, BoneSpace);
    Current.SetLocation(InLocation);
    SetBoneTransformByName(BoneName, Current, BoneSpace);
}

void UPoseableMeshComponent::SetBoneRotationByName(FName BoneName, FRotator InRotation, EBoneSpaces::Type BoneSpace)
{
    FTransform Current = GetBoneTransformByName(BoneName, BoneSpace);
    Current.SetRotation(FQuat(InRotation));
    SetBoneTransformByName(BoneName, Current, BoneSpace);
}

void UPoseableMeshComponent::SetBoneScaleByName(FName BoneName, FVector InScale3D, EBoneSpaces::Type BoneSpace)
{
    FTransform Current = GetBoneTransformByName(BoneName, BoneSpace);
    Current.SetScale3D(InScale3D);
    SetBoneTransformByName(BoneName, Current, BoneSpace);
}

void UPoseableMeshComponent::ResetBoneTransformByName(FName BoneName)
{
    const int32 BoneIndex = GetBoneIndex(BoneName);
    const TArray<FTransform>& RefPose = GetRefSkeletonOrEmpty().GetRefBonePose();
    // The pose and the reference pose are separate arrays, so the index is checked against both.
    if (BoneSpaceTransforms.IsValidIndex(BoneIndex) && RefPose.IsValidIndex(BoneIndex))
    {
        BoneSpaceTransforms[BoneIndex] = RefPose[BoneIndex];
    }
}
