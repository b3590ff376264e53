// AGameModeBase: the rules of the level, made by the world when a level loads (its
// class comes from the map's override, else the project's GlobalDefaultGameMode).
// Load order: InitGame; Login for the local player (spawns the player controller from
// PlayerControllerClass and its HUD from HUDClass); PostLogin, which restarts the
// player: the default pawn is spawned at the chosen player start (its location and
// rotation) and possessed; then StartPlay begins play in the world. Without a player
// start the pawn is spawned at the origin; without DefaultPawnClass no pawn is spawned.
// Class settings are made in the constructor of a subclass.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "Templates/SubclassOf.h"
#include "GameModeBase.generated.h"

class AController;
class AGameSession;
class AGameStateBase;
class AHUD;
class APawn;
class APlayerController;
class APlayerState;
class ASpectatorPawn;
class UPlayer;

UCLASS(config = Game, notplaceable)
class ENGINE_API AGameModeBase : public AInfo
{
    GENERATED_BODY()

public:
    AGameModeBase();

    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    // Begins play in the world (every actor's BeginPlay, in spawn order).
    virtual void StartPlay();
    virtual bool HasMatchStarted() const;

    // Makes the controller of a joining player; null (and ErrorMessage set) on failure.
    virtual APlayerController* Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options,
                                     FString& ErrorMessage);
    virtual void PostLogin(APlayerController* NewPlayer);
    virtual void Logout(AController* Exiting) {}
    virtual APlayerController* SpawnPlayerController(const FString& Options);
    virtual void GenericPlayerInitialization(AController* C);
    virtual void InitializeHUDForPlayer(APlayerController* NewPlayer);

    virtual bool PlayerCanRestart(APlayerController* Player);
    virtual void RestartPlayer(AController* NewPlayer);
    virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
    virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
    virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
    virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
    virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
    virtual UClass* GetDefaultPawnClassForController(AController* InController);

    // The start spot for a player: a player start whose tag is IncomingName when given,
    // else ChoosePlayerStart's.
    virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
    // The first player start of the level (null when there is none).
    virtual AActor* ChoosePlayerStart(AController* Player);
    virtual bool ShouldSpawnAtStartSpot(AController* Player) { return false; }

    virtual bool IsPaused() const { return false; }

    TSubclassOf<APawn> DefaultPawnClass;
    TSubclassOf<AHUD> HUDClass;
    TSubclassOf<APlayerController> PlayerControllerClass;
    TSubclassOf<AGameStateBase> GameStateClass;
    TSubclassOf<APlayerState> PlayerStateClass;
    TSubclassOf<ASpectatorPawn> SpectatorClass;
    TSubclassOf<AGameSession> GameSessionClass;

    FString OptionsString;
    bool bStartPlayersAsSpectators = false;
    bool bPauseable = true;
};
