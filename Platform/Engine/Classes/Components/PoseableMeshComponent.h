// UPoseableMeshComponent: a skinned mesh posed bone by bone from code. Each bone is
// stored relative to its parent. A write in component or world space is converted
// through the parent's current transform (writes made before it included), so the
// bone's children follow it and a later turn of the parent carries the bone along.
// The *ByName reads compute from the stored pose at once and so reflect every write;
// the inherited bone queries (GetBoneQuaternion, ...) answer from the last refresh,
// done when the component ticks. An unknown bone reads the identity transform and
// writes to it are ignored.
#pragma once

#include "CoreMinimal.h"
#include "Components/SkinnedMeshComponent.h"
#include "PoseableMeshComponent.generated.h"

UCLASS()
class ENGINE_API UPoseableMeshComponent : public USkinnedMeshComponent
{
    GENERATED_BODY()

public:
    void SetBoneTransformByName(FName BoneName, const FTransform& InTransform, EBoneSpaces::Type BoneSpace);
    void SetBoneLocationByName(FName BoneName, FVector InLocation, EBoneSpaces::Type BoneSpace);
    void SetBoneRotationByName(FName BoneName, FRotator InRotation, EBoneSpaces::Type BoneSpace);
    void SetBoneScaleByName(FName BoneName, FVector InScale3D, EBoneSpaces::Type BoneSpace);

    FTransform GetBoneTransformByName(FName BoneName, EBoneSpaces::Type BoneSpace) const;
    FVector GetBoneLocationByName(FName BoneName, EBoneSpaces::Type BoneSpace) const;
    FRotator GetBoneRotationByName(FName BoneName, EBoneSpaces::Type BoneSpace) const;
    FVector GetBoneScaleByName(FName BoneName, EBoneSpaces::Type BoneSpace) const;

    // Puts a bone back to its reference pose (relative to its parent).
    void ResetBoneTransformByName(FName BoneName);

private:
    // The bone's current transform relative to the component, from the stored pose.
    FTransform ComputeComponentSpaceTransform(int32 BoneIndex) const;
};
