/*
 * Brings players into the game: it spawns a controller at login, gives it a HUD, picks a start and
 * puts a pawn under its control. Login is followed by PostLogin, which leads to RestartPlayer, and
 * both restart paths end in FinishRestartPlayer. The controller carries the pawn between the
 * steps: SetPawn stores it first, and Possess completes the link.
 */
#include "GameFramework/GameModeBase.h"
#include "EngineUtils.h"
#include "Engine/World.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameMode, Log, All);

AGameModeBase::AGameModeBase()
{
    PlayerControllerClass = APlayerController::StaticClass();
    HUDClass = AHUD::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    OptionsString = Options;
}

// Play is started through the world, and HasMatchStarted reads the same world's state back, so no
// separate flag is kept here.
void AGameModeBase::StartPlay()
{
    if (UWorld* World = GetWorld())
    {
        World->BeginPlay();
    }
}

bool AGameModeBase::HasMatchStarted() const
{
    const UWorld* World = GetWorld();
    return World && World->HasBegunPlay();
}

// ErrorMessage is written only on failure, together with a null return.
APlayerController* AGameModeBase::Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options,
                                        FString& ErrorMessage)
{
    APlayerController* NewPlayerController = SpawnPlayerController(Options);
    if (!NewPlayerController)
    {
        ErrorMessage = TEXT("the player controller could not be spawned");
        UE_LOG(LogGameMode, Error, TEXT("Login failed: %s."), *ErrorMessage);
        return nullptr;
    }
    return NewPlayerController;
}

APlayerController* AGameModeBase::SpawnPlayerController(const FString& Options)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    UClass* ControllerClass = PlayerControllerClass.Get();
    // A cleared class falls back to the base player controller, so a login does not fail for want
    // of a setting.
    if (!ControllerClass)
    {
        UE_LOG(LogGameMode, Warning, TEXT("%s names no player controller class; using APlayerController."), *GetName());
        ControllerClass = APlayerController::StaticClass();
    }
    FActorSpawnParameters SpawnInfo;
    SpawnInfo.Instigator = GetInstigator();
    const FVector Location(0.0, 0.0, 0.0);
    const FRotator Rotation(0.0, 0.0, 0.0);
    return World->SpawnActor<APlayerController>(ControllerClass, Location, Rotation, SpawnInfo);
}

// Sets up the HUD before any restart, so it is in place even for a player who gets no pawn here.
void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    if (!NewPlayer)
    {
        return;
    }
    GenericPlayerInitialization(NewPlayer);
    if (!bStartPlayersAsSpectators && PlayerCanRestart(NewPlayer))
    {
        RestartPlayer(NewPlayer);
    }
}

void AGameModeBase::GenericPlayerInitialization(AController* C)
{
    if (APlayerController* PC = Cast<APlayerController>(C))
    {
        InitializeHUDForPlayer(PC);
    }
}

void AGameModeBase::InitializeHUDForPlayer(APlayerController* NewPlayer)
{
    NewPlayer->ClientSetHUD(HUDClass);
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player)
{
    return Player && !Player->IsPendingKillPending();
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending())
    {
        return;
    }
    AActor* StartSpot = FindPlayerStart(NewPlayer);
    if (!StartSpot)
    {
        UE_LOG(LogGameMode, Warning, TEXT("RestartPlayer: no player start in the level; spawning at the origin."));
        // The default transform is the identity, so a level without starts still gives the player
        // a pawn, at the origin.
        RestartPlayerAtTransform(NewPlayer, FTransform());
        return;
    }
    RestartPlayerAtPlayerStart(NewPlayer, StartSpot);
}

void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending() || !StartSpot)
    {
        return;
    }
    const FRotator SpawnRotation = StartSpot->GetActorRotation();
    // A pawn is spawned only if the controller has none. An existing pawn is kept where it stands,
    // and just the control rotation is taken from the start.
    if (!NewPlayer->GetPawn() && GetDefaultPawnClassForController(NewPlayer))
    {
        if (APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot))
        {
            NewPlayer->SetPawn(NewPawn);
        }
    }
    // Covers both the kept and the new pawn, and stops here if spawning failed or no pawn class is
    // set.
    if (IsValid(NewPlayer->GetPawn()))
    {
        FinishRestartPlayer(NewPlayer, SpawnRotation);
    }
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending())
    {
        return;
    }
    if (!NewPlayer->GetPawn() && GetDefaultPawnClassForController(NewPlayer))
    {
        if (APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform))
        {
            NewPlayer->SetPawn(NewPawn);
        }
    }
    if (IsValid(NewPlayer->GetPawn()))
    {
        FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
    }
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    // The engine keeps only the start's yaw for the pawn.
    const FRotator StartRotation(0.0, StartSpot->GetActorRotation().Yaw, 0.0);
    return SpawnDefaultPawnAtTransform(NewPlayer, FTransform(StartRotation, StartSpot->GetActorLocation()));
}

// Returns null without a world or pawn class, and also when the spawn fails, which is the only
// case logged. The pawn is not yet linked to the controller.
APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
    UWorld* World = GetWorld();
    UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
    if (!World || !PawnClass)
    {
        return nullptr;
    }
    FActorSpawnParameters SpawnInfo;
    SpawnInfo.Instigator = GetInstigator();
    APawn* ResultPawn = World->SpawnActor<APawn>(PawnClass, SpawnTransform, SpawnInfo);
    if (!ResultPawn)
    {
        UE_LOG(LogGameMode, Warning, TEXT("SpawnDefaultPawnAtTransform: could not spawn a pawn of class %s."),
               *PawnClass->GetName());
    }
    return ResultPawn;
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
    // SetPawn has already stored a new pawn on the controller, but the pawn does not know its
    // controller yet, so Possess does not return early and completes the link.
    NewPlayer->Possess(NewPlayer->GetPawn());
    // Possessing runs pawn and controller hooks that may destroy or release the pawn, so it is
    // checked again.
    if (!IsValid(NewPlayer->GetPawn()))
    {
        return;
    }
    // Replaces the rotation that OnPossess copied from the pawn, which has only the start's yaw.
    // For a start with pitch 10, yaw 90 and roll 5, the pawn is spawned with yaw 90 alone and the
    // view gets pitch 10, yaw 90 and no roll.
    const FRotator ControlRotation(StartRotation.Pitch, StartRotation.Yaw, 0.0);
    NewPlayer->SetControlRotation(ControlRotation);
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
    return DefaultPawnClass.Get();
}

// A named start wins if its tag matches; an unknown name is not an error and falls through to
// ChoosePlayerStart.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    if (!IncomingName.IsEmpty())
    {
        const FName IncomingPlayerStartTag(*IncomingName);
        for (TActorIterator<APlayerStart> It(World); It; ++It)
        {
            if (It->PlayerStartTag == IncomingPlayerStartTag)
            {
                return *It;
            }
        }
    }
    return ChoosePlayerStart(Player);
}

AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    TActorIterator<APlayerStart> It(World);
    // Takes the first start the iterator yields, whoever the player is, so several players can be
    // given the same spot. Null tells RestartPlayer to use the origin.
    return It ? *It : nullptr;
}
