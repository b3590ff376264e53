/*
 * A reflected function with a parameter, which the header tool must reject.
 */
#pragma once
#include "UObject/Object.h"
#include "BadFunctionParams.generated.h"

UCLASS()
class UBadFunctionParams : public UObject
{
    GENERATED_BODY()
public:
    UFUNCTION(BlueprintCallable)
    void SetValue(int32 NewValue);
};
