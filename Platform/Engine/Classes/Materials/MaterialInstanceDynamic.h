// UMaterialInstanceDynamic: a material instance made at run time, usually one per
// mesh element, whose parameters change in play. Create() makes one of a parent;
// like any object it lives while something references it (a reflected property, a
// component's override material) and is collected after that.
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

UCLASS()
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
    GENERATED_BODY()

public:
    // A new instance of ParentMaterial inside InOuter (the transient package when null).
    // Null, with a log line, without a parent.
    static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                            FName Name = NAME_None);

    // Ignored when the material chain has no such parameter.
    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetVectorParameterValueByInfo(const FMaterialParameterInfo& ParameterInfo, const FLinearColor& Value);
    // The current value; black with alpha 0 when the chain has no such parameter.
    FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;

    // Drops every override, so the parent's values show again.
    void ClearParameterValues() { ClearParameterValuesInternal(); }
    // Takes over the overrides of another instance (those the chain declares).
    void CopyParameterOverrides(UMaterialInstance* MaterialInstance);
};
