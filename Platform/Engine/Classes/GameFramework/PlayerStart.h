// APlayerStart: where the game mode puts a player's pawn. Its location and rotation
// are the spawn transform; PlayerStartTag lets FindPlayerStart pick one by name.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerStart.generated.h"

UCLASS()
class ENGINE_API APlayerStart : public AActor
{
    GENERATED_BODY()

public:
    APlayerStart();

    FName PlayerStartTag;
};
