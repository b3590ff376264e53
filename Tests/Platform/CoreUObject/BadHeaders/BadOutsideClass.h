/*
 * A UPROPERTY in an unreflected struct, which the tool must reject.
 */
#pragma once
#include "UObject/Object.h"
#include "BadOutsideClass.generated.h"

struct FPlain
{
    UPROPERTY()
    float Value = 0.f;
};
