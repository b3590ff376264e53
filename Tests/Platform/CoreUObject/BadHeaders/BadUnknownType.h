/*
 * A property of type std::vector, which the header tool must reject.
 */
#pragma once
#include "UObject/Object.h"
#include "BadUnknownType.generated.h"

UCLASS()
class UBadUnknownType : public UObject
{
    GENERATED_BODY()

    UPROPERTY()
    std::vector<int> Values;
};
