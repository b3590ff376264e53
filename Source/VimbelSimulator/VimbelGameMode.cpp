/*
 * Sets up the player's classes and answers questions about the match by looking up player 0's pawn
 * and controller afresh on each call. Nothing is cached, so the answers follow a change of pawn.
 */
#include "VimbelGameMode.h"

#include "Kismet/GameplayStatics.h"
#include "VimbelHUD.h"
#include "VimbelMosquitoPawn.h"
#include "VimbelPlayerController.h"

AVimbelGameMode::AVimbelGameMode()
{
    PrimaryActorTick.bCanEverTick = true;
    DefaultPawnClass = AVimbelMosquitoPawn::StaticClass();
    HUDClass = AVimbelHUD::StaticClass();
    PlayerControllerClass = AVimbelPlayerController::StaticClass();
}

void AVimbelGameMode::BeginPlay()
{
    Super::BeginPlay();
}

void AVimbelGameMode::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
}

bool AVimbelGameMode::IsMatchOver() const
{
    const AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    return Mosquito && Mosquito->IsMatchOver();
}

bool AVimbelGameMode::IsMatchPristine() const
{
    const AVimbelMosquitoPawn* Mosquito = Cast<AVimbelMosquitoPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    if (!Mosquito)
    {
        // Without a mosquito there is nothing that could have been played, so the level counts as
        // untouched.
        return true;
    }
    const AVimbelPlayerController* Controller =
        Cast<AVimbelPlayerController>(UGameplayStatics::GetPlayerController(this, 0));
    // A missing controller, or one of another class, counts as no input.
    const bool bNoInput = !Controller || !Controller->bHadInput;
    return Mosquito->GetMosquitoState() == EMosquitoState::Flying && !(Mosquito->GetBlood() > 0.f) && bNoInput;
}

void AVimbelGameMode::RequestRestart()
{
    if (bRestartRequested)
    {
        return;
    }
    // Set before the level is opened, so repeated requests cannot queue a second reload.
    bRestartRequested = true;
    const FString LevelName = UGameplayStatics::GetCurrentLevelName(this, true);
    UGameplayStatics::OpenLevel(this, FName(*LevelName), true, FString());
}
