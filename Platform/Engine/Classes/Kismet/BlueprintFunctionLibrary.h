// UBlueprintFunctionLibrary: the base of classes that only hold static functions for
// scripts and code alike. Never instantiated beyond its class default object.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "BlueprintFunctionLibrary.generated.h"

UCLASS(Abstract)
class ENGINE_API UBlueprintFunctionLibrary : public UObject
{
    GENERATED_BODY()

public:
    UBlueprintFunctionLibrary();
};
