// AInfo: an actor that manages something and is not seen in the world (game modes,
// world settings). It has no components of its own.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Info.generated.h"

UCLASS(Abstract, notplaceable)
class ENGINE_API AInfo : public AActor
{
    GENERATED_BODY()

public:
    AInfo();
};
