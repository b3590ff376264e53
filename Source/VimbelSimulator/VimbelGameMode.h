// The game mode names the player's classes, answers the match queries and reopens the
// level on request. It keeps no match state: that is the mosquito's State.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"

#include "VimbelGameMode.generated.h"

UCLASS()
class VIMBELSIMULATOR_API AVimbelGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AVimbelGameMode();

    // Player pawn 0 is a mosquito that has won or lost.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    bool IsMatchOver() const;

    // Nobody has played in this level yet: the mosquito still flies with no blood and the
    // player has given no input.
    UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Vimbel")
    bool IsMatchPristine() const;

    // Reopens the current level; only the first request to this game mode counts.
    UFUNCTION(BlueprintCallable, Category = "Vimbel")
    void RequestRestart();

    virtual void BeginPlay() override;
    virtual void Tick(float DeltaSeconds) override;

private:
    // Never cleared: the reload brings a new game mode.
    bool bRestartRequested = false;
};
