/*
 * Keeps the bone hierarchy of a mesh as parallel arrays of bone info and local reference poses,
 * plus a map from name to index. Bones enter through FReferenceSkeletonModifier::Add, which
 * accepts a bone only after its parent, and the component space pass depends on that order.
 * Lookups answer INDEX_NONE or NAME_None for a bone that does not exist.
 */
#include "ReferenceSkeleton.h"

DEFINE_LOG_CATEGORY_STATIC(LogReferenceSkeleton, Log, All);

int32 FReferenceSkeleton::FindBoneIndex(FName BoneName) const
{
    if (const int32* Found = NameToIndex.Find(BoneName))
    {
        return *Found;
    }
    return INDEX_NONE;
}

FName FReferenceSkeleton::GetBoneName(int32 BoneIndex) const
{
    return BoneInfo.IsValidIndex(BoneIndex) ? BoneInfo[BoneIndex].Name : FName(NAME_None);
}

int32 FReferenceSkeleton::GetParentIndex(int32 BoneIndex) const
{
    return BoneInfo.IsValidIndex(BoneIndex) ? BoneInfo[BoneIndex].ParentIndex : INDEX_NONE;
}

void FReferenceSkeleton::FillComponentSpaceRefPose(TArray<FTransform>& OutTransforms) const
{
    OutTransforms.SetNum(BonePose.Num());
    for (int32 i = 0; i < BonePose.Num(); ++i)
    {
        const int32 Parent = BoneInfo[i].ParentIndex;
        // The parent's entry is already in component space because its index is lower, so one
        // forward pass is enough. The local pose comes first in the product: it is applied before
        // the parent's transform.
        OutTransforms[i] = Parent == INDEX_NONE ? BonePose[i] : BonePose[i] * OutTransforms[Parent];
    }
}

void FReferenceSkeleton::Empty()
{
    BoneInfo.Empty();
    BonePose.Empty();
    NameToIndex = TMap<FName, int32>();
}

bool FReferenceSkeletonModifier::Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose)
{
    const int32 NewIndex = RefSkeleton.GetNum();
    if (BoneInfo.Name.IsNone())
    {
        UE_LOG(LogReferenceSkeleton, Warning, TEXT("Bone %d has no name; not added"), NewIndex);
        return false;
    }
    if (RefSkeleton.FindBoneIndex(BoneInfo.Name) != INDEX_NONE)
    {
        UE_LOG(LogReferenceSkeleton, Warning, TEXT("Bone %s is already in the skeleton; not added again"),
               *BoneInfo.Name.ToString());
        return false;
    }
    // Bone 0 must have no parent, and a later bone must name one below its own index: bone 3 may
    // use parents 0 to 2. This also rules out cycles.
    if (BoneInfo.ParentIndex == INDEX_NONE ? NewIndex != 0
                                           : (BoneInfo.ParentIndex < 0 || BoneInfo.ParentIndex >= NewIndex))
    {
        UE_LOG(LogReferenceSkeleton, Warning,
               TEXT("Bone %s: parent %d is not an earlier bone (only bone 0 is a root); not added"),
               *BoneInfo.Name.ToString(), BoneInfo.ParentIndex);
        return false;
    }
    // The two arrays and the map change together, after all checks, so a refused bone leaves no
    // trace and NewIndex is valid in all three.
    RefSkeleton.BoneInfo.Add(BoneInfo);
    RefSkeleton.BonePose.Add(BonePose);
    RefSkeleton.NameToIndex.Add(BoneInfo.Name, NewIndex);
    return true;
}

bool FReferenceSkeletonModifier::UpdateRefPoseTransform(int32 BoneIndex, const FTransform& BonePose)
{
    if (!RefSkeleton.BonePose.IsValidIndex(BoneIndex))
    {
        return false;
    }
    // Only the local pose changes; name, parent and index stay, so the map needs no update.
    RefSkeleton.BonePose[BoneIndex] = BonePose;
    return true;
}
