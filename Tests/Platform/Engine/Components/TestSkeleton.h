// A small skeleton for bone tests: root at the origin, spine 10 uu up, arm 10 uu along
// +X from the spine, hand 10 uu further; head 5 uu above the spine. Rest rotations are
// identity.
#pragma once

#include "CoreMinimal.h"
#include "Engine/SkeletalMesh.h"

inline USkeletalMesh* MakeTestSkeletalMesh()
{
    USkeletalMesh* Mesh = NewObject<USkeletalMesh>();
    FReferenceSkeletonModifier Modifier(Mesh->GetRefSkeleton());
    Modifier.Add(FMeshBoneInfo(TEXT("root"), INDEX_NONE), FTransform::Identity);
    Modifier.Add(FMeshBoneInfo(TEXT("spine"), 0), FTransform(FVector(0.0, 0.0, 10.0)));
    Modifier.Add(FMeshBoneInfo(TEXT("arm"), 1), FTransform(FVector(10.0, 0.0, 0.0)));
    Modifier.Add(FMeshBoneInfo(TEXT("hand"), 2), FTransform(FVector(10.0, 0.0, 0.0)));
    Modifier.Add(FMeshBoneInfo(TEXT("head"), 1), FTransform(FVector(0.0, 0.0, 5.0)));
    return Mesh;
}
