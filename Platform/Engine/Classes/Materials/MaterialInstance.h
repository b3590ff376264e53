// UMaterialInstance: a material with a parent and overrides of the parent chain's
// vector parameters. Overrides are kept only for parameters the base material
// declares; others are dropped (SetVectorParameterValueInternal answers false).
// The parent is a reflected reference, so an instance keeps its parent alive.
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstance.generated.h"

UCLASS(Abstract)
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
    GENERATED_BODY()

public:
    virtual UMaterial* GetMaterial() override;
    virtual const UMaterial* GetMaterial() const override;
    virtual bool GetVectorParameterValue(const FHashedMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue,
                                         bool bOveriddenOnly = false) const override;
    virtual bool IsDependent(const UMaterialInterface* Other) const override;

    UMaterialInterface* GetParent() const { return Parent; }
    const TArray<FVectorParameterValue>& GetVectorParameterValues() const { return VectorParameterValues; }

    UPROPERTY()
    TObjectPtr<UMaterialInterface> Parent;

protected:
    // Refuses (with a log line) a parent whose chain leads back here; true when set.
    bool SetParentInternal(UMaterialInterface* NewParent);
    // Stores or replaces an override; false (and nothing stored) when the base lacks it.
    bool SetVectorParameterValueInternal(const FMaterialParameterInfo& ParameterInfo, const FLinearColor& Value);
    void ClearParameterValuesInternal() { VectorParameterValues.Reset(); }

    TArray<FVectorParameterValue> VectorParameterValues;
};
