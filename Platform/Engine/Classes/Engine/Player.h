// UPlayer: a participant of the game, linked to the player controller that acts for it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Player.generated.h"

class APlayerController;
class UWorld;

UCLASS(transient, config = Engine)
class ENGINE_API UPlayer : public UObject
{
    GENERATED_BODY()

public:
    UPlayer();

    // Points the player at a new controller (and the controller at the player).
    virtual void SwitchController(APlayerController* PC);
    APlayerController* GetPlayerController(const UWorld* InWorld) const;

    UPROPERTY()
    TObjectPtr<APlayerController> PlayerController;
};
