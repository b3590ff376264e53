/*
 * A reflected one-bit field, which the header tool must reject.
 */
#pragma once
#include "UObject/Object.h"
#include "BadBitfield.generated.h"

UCLASS()
class UBadBitfield : public UObject
{
    GENERATED_BODY()

    UPROPERTY()
    uint8 bFlag : 1;
};
