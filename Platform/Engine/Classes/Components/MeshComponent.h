// UMeshComponent: a primitive drawn from a mesh asset with one material per element.
// A component can override the material of any element (SetMaterial); GetMaterial
// answers the override when there is one and otherwise the asset's own material.
// Overrides are reflected references, so a dynamic material instance set on an
// element stays alive as long as it is set there.
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "MeshComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    virtual int32 GetNumMaterials() const override;
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
    // Overrides one element (null drops the override). A negative index, or one past
    // MaxMaterialElements, is logged and ignored.
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
    virtual void SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material);
    // The index of a named material slot of the asset, INDEX_NONE when there is none.
    virtual int32 GetMaterialIndex(FName MaterialSlotName) const { return INDEX_NONE; }
    void EmptyOverrideMaterials() { OverrideMaterials.Reset(); }

    // The highest element count a component accepts overrides for.
    static constexpr int32 MaxMaterialElements = 256;

    UPROPERTY()
    TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

protected:
    // The asset's own material of an element; null without an asset.
    virtual UMaterialInterface* GetAssetMaterial(int32 ElementIndex) const { return nullptr; }
};
