/*
 * Keeps the local players of a running game, the timer manager and the instance-wide subsystems.
 * Init starts the subsystems once; Shutdown removes the players first and then stops the
 * subsystems. Players enter through CreateLocalPlayer, which rejects a taken controller id,
 * registers the player and may log it in to the current world. LocalPlayerList and LocalPlayers
 * hold the same players, so adding and removing must touch both.
 */
#include "Engine/GameInstance.h"
#include "Engine/GameEngine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "TimerManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameInstance, Log, All);

UGameInstance::UGameInstance()
{
    // Owned through a raw pointer: the destructor deletes it, so no other code may.
    TimerManager = new FTimerManager(this);
}

UGameInstance::~UGameInstance()
{
    delete TimerManager;
    TimerManager = nullptr;
}

void UGameInstance::Init()
{
    if (bInitialized)
    {
        UE_LOG(LogGameInstance, Warning, TEXT("Init: %s is already initialized."), *GetName());
        return;
    }
    // Set before the subsystems start, so an Init call made while they initialize is turned away
    // by the check above.
    bInitialized = true;
    SubsystemCollection.Initialize(this, SubsystemObjects);
}

void UGameInstance::Shutdown()
{
    if (!bInitialized || bShutDown)
    {
        return;
    }
    // Neither flag is cleared again: a second Shutdown returns early, and Init cannot restart this
    // instance.
    bShutDown = true;
    // Runs backwards because RemoveLocalPlayer shrinks the list; the indexes still to be visited
    // do not shift.
    for (int32 Index = LocalPlayerList.Num() - 1; Index >= 0; --Index)
    {
        RemoveLocalPlayer(LocalPlayerList[Index]);
    }
    SubsystemCollection.Deinitialize();
    CurrentWorld = nullptr;
}

// The outer engine wins over GEngine; the result is null when neither is a UGameEngine.
UGameEngine* UGameInstance::GetEngine() const
{
    if (UGameEngine* Outer = Cast<UGameEngine>(GetOuter()))
    {
        return Outer;
    }
    return Cast<UGameEngine>(GEngine);
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController)
{
    for (ULocalPlayer* Existing : LocalPlayerList)
    {
        if (Existing->GetControllerId() == ControllerId)
        {
            OutError = FString::Printf(TEXT("a local player with controller id %d already exists"), ControllerId);
            UE_LOG(LogGameInstance, Warning, TEXT("CreateLocalPlayer: %s."), *OutError);
            return nullptr;
        }
    }
    ULocalPlayer* NewPlayer = NewObject<ULocalPlayer>(this);
    if (!NewPlayer)
    {
        OutError = TEXT("the local player could not be made");
        return nullptr;
    }
    AddLocalPlayer(NewPlayer, ControllerId);
    // Without a current world the login is skipped and the player is returned with no controller.
    // A failed login undoes the registration, and OutError carries the reason from SpawnPlayActor.
    if (bSpawnPlayerController && CurrentWorld && !NewPlayer->SpawnPlayActor(FString(), OutError, CurrentWorld))
    {
        RemoveLocalPlayer(NewPlayer);
        return nullptr;
    }
    return NewPlayer;
}

int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId)
{
    if (!NewPlayer)
    {
        return INDEX_NONE;
    }
    const int32 Index = LocalPlayerList.AddUnique(NewPlayer);
    LocalPlayers.AddUnique(NewPlayer);
    const UGameEngine* Engine = GetEngine();
    NewPlayer->PlayerAdded(Engine ? Engine->GameViewport.Get() : nullptr, ControllerId);
    return Index;
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
    if (!ExistingPlayer || !LocalPlayerList.Contains(ExistingPlayer))
    {
        return false;
    }
    // Both directions of the link are cut before PlayerRemoved, so the player's subsystems shut
    // down with no controller attached. The controller itself is not destroyed here.
    if (APlayerController* PC = ExistingPlayer->PlayerController)
    {
        PC->Player = nullptr;
        ExistingPlayer->PlayerController = nullptr;
    }
    ExistingPlayer->PlayerRemoved();
    LocalPlayerList.Remove(ExistingPlayer);
    LocalPlayers.Remove(ExistingPlayer);
    return true;
}

ULocalPlayer* UGameInstance::GetLocalPlayerByIndex(int32 Index) const
{
    return LocalPlayerList.IsValidIndex(Index) ? LocalPlayerList[Index] : nullptr;
}

// A null World matches a controller in any world; otherwise players whose controller lives
// elsewhere are passed over.
APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
    for (ULocalPlayer* LocalPlayer : LocalPlayerList)
    {
        APlayerController* PC = LocalPlayer->PlayerController;
        if (PC && IsValid(PC) && (!World || PC->GetWorld() == World))
        {
            return PC;
        }
    }
    return nullptr;
}

UGameInstanceSubsystem* UGameInstance::GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const
{
    return Cast<UGameInstanceSubsystem>(SubsystemCollection.GetSubsystemInternal(SubsystemClass.Get()));
}
