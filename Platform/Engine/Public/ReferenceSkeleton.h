// FReferenceSkeleton: the bones of a skeletal mesh: names, parents and the reference
// (rest) pose, each bone's transform relative to its parent. Bones are ordered so that
// a parent always comes before its children, and bone 0 is the only root. Names are
// unique (FName, so case does not matter). Bones are added through
// FReferenceSkeletonModifier, which refuses anything that would break these rules.
#pragma once

#include "CoreMinimal.h"

struct FMeshBoneInfo
{
    FMeshBoneInfo() = default;
    FMeshBoneInfo(FName InName, int32 InParentIndex) : Name(InName), ParentIndex(InParentIndex) {}

    FName Name;
    // INDEX_NONE for the root.
    int32 ParentIndex = INDEX_NONE;
};

class ENGINE_API FReferenceSkeleton
{
public:
    int32 GetNum() const { return BoneInfo.Num(); }
    int32 GetRawBoneNum() const { return BoneInfo.Num(); }
    const TArray<FMeshBoneInfo>& GetRefBoneInfo() const { return BoneInfo; }
    const TArray<FMeshBoneInfo>& GetRawRefBoneInfo() const { return BoneInfo; }
    // Parent-relative rest transforms, one per bone.
    const TArray<FTransform>& GetRefBonePose() const { return BonePose; }
    const TArray<FTransform>& GetRawRefBonePose() const { return BonePose; }

    bool IsValidIndex(int32 Index) const { return BoneInfo.IsValidIndex(Index); }
    // INDEX_NONE when there is no such bone.
    int32 FindBoneIndex(FName BoneName) const;
    int32 FindRawBoneIndex(FName BoneName) const { return FindBoneIndex(BoneName); }
    // NAME_None for an index out of range.
    FName GetBoneName(int32 BoneIndex) const;
    // INDEX_NONE for the root and for an index out of range.
    int32 GetParentIndex(int32 BoneIndex) const;
    int32 GetRawParentIndex(int32 BoneIndex) const { return GetParentIndex(BoneIndex); }

    // Every bone's rest transform relative to the mesh (component space).
    void FillComponentSpaceRefPose(TArray<FTransform>& OutTransforms) const;

    void Empty();

private:
    friend class FReferenceSkeletonModifier;

    TArray<FMeshBoneInfo> BoneInfo;
    TArray<FTransform> BonePose;
    TMap<FName, int32> NameToIndex;
};

// Builds a reference skeleton bone by bone.
class ENGINE_API FReferenceSkeletonModifier
{
public:
    explicit FReferenceSkeletonModifier(FReferenceSkeleton& InRefSkeleton) : RefSkeleton(InRefSkeleton) {}

    // Appends a bone. Refused, with a log line, when the name is none or taken, when a
    // second root is added, or when the parent is not an earlier bone. True when added.
    bool Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose);
    // Replaces a bone's rest transform; false for an index out of range.
    bool UpdateRefPoseTransform(int32 BoneIndex, const FTransform& BonePose);

private:
    FReferenceSkeleton& RefSkeleton;
};
