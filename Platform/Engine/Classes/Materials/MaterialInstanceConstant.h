// UMaterialInstanceConstant: a material instance made as content; its parent and
// overrides are set while it is built (by the content loader) and not changed in play.
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceConstant.generated.h"

UCLASS()
class ENGINE_API UMaterialInstanceConstant : public UMaterialInstance
{
    GENERATED_BODY()

public:
    // False, with a log line, when the parent would close a loop.
    bool SetParentEditorOnly(UMaterialInterface* NewParent) { return SetParentInternal(NewParent); }
    // False when the base material does not declare the parameter.
    bool SetVectorParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, const FLinearColor& Value)
    {
        return SetVectorParameterValueInternal(ParameterInfo, Value);
    }
    void ClearParameterValuesEditorOnly() { ClearParameterValuesInternal(); }
};
