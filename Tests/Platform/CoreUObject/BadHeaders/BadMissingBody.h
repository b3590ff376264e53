/*
 * A reflected class without GENERATED_BODY(), which the header tool must reject.
 */
#pragma once
#include "UObject/Object.h"
#include "BadMissingBody.generated.h"

UCLASS()
class UBadMissingBody : public UObject
{
public:
    UPROPERTY()
    int32 Value = 0;
};
