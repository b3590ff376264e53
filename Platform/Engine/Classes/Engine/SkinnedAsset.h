// USkinnedAsset: a mesh asset deformed by a skeleton. It owns the reference skeleton
// the components pose (bones, parents, rest pose) and the material of each element.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ReferenceSkeleton.h"
#include "SkinnedAsset.generated.h"

class UMaterialInterface;

UCLASS(Abstract)
class ENGINE_API USkinnedAsset : public UObject
{
    GENERATED_BODY()

public:
    // The base asset has no bones.
    virtual const FReferenceSkeleton& GetRefSkeleton() const;
    virtual int32 GetNumMaterials() const { return 0; }
    virtual UMaterialInterface* GetMaterial(int32 MaterialIndex) const { return nullptr; }
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const { return INDEX_NONE; }
};
