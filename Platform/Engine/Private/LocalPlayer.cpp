/*
 * Ties a player to its controller, viewport and game instance. PlayerAdded must come first, as it
 * stores the viewport and controller id and starts the player's subsystems; PlayerRemoved stops
 * them. SpawnPlayActor then asks the world's game mode for a controller and attaches it. The
 * player's world is looked up through the game instance and not stored.
 */
#include "Engine/LocalPlayer.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

DEFINE_LOG_CATEGORY_STATIC(LogPlayerManagement, Log, All);

UPlayer::UPlayer() {}

void UPlayer::SwitchController(APlayerController* PC)
{
    // The old controller lets go of this player first, so two controllers never both point here
    // after a switch. Passing null just detaches.
    if (PlayerController && PlayerController != PC)
    {
        PlayerController->Player = nullptr;
    }
    PlayerController = PC;
    if (PC)
    {
        PC->Player = this;
    }
}

// A null InWorld accepts the controller whatever its world.
APlayerController* UPlayer::GetPlayerController(const UWorld* InWorld) const
{
    if (!PlayerController || (InWorld && PlayerController->GetWorld() != InWorld))
    {
        return nullptr;
    }
    return PlayerController;
}

ULocalPlayer::ULocalPlayer() {}

UWorld* ULocalPlayer::GetWorld() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}

UGameInstance* ULocalPlayer::GetGameInstance() const
{
    // The outer chain is tried first; it succeeds for players made by CreateLocalPlayer, which
    // uses the instance as outer. The viewport is the fallback for players created elsewhere.
    if (UGameInstance* Outer = GetTypedOuter<UGameInstance>())
    {
        return Outer;
    }
    return ViewportClient ? ViewportClient->GetGameInstance() : nullptr;
}

void ULocalPlayer::PlayerAdded(UGameViewportClient* InViewportClient, int32 InControllerId)
{
    ViewportClient = InViewportClient;
    ControllerId = InControllerId;
    // Comes last so that subsystems can already read the viewport and controller id while they
    // initialize.
    SubsystemCollection.Initialize(this, SubsystemObjects);
}

void ULocalPlayer::PlayerRemoved()
{
    SubsystemCollection.Deinitialize();
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
    if (!InWorld)
    {
        OutError = TEXT("no world to join");
        UE_LOG(LogPlayerManagement, Warning, TEXT("SpawnPlayActor: %s."), *OutError);
        return false;
    }
    AGameModeBase* GameMode = InWorld->GetAuthGameMode();
    if (!GameMode)
    {
        OutError = TEXT("the world has no game mode");
        UE_LOG(LogPlayerManagement, Warning, TEXT("SpawnPlayActor: %s."), *OutError);
        return false;
    }
    APlayerController* NewController = GameMode->Login(this, FString(), URL, OutError);
    if (!NewController)
    {
        UE_LOG(LogPlayerManagement, Warning, TEXT("SpawnPlayActor: login failed: %s."), *OutError);
        return false;
    }
    // The player is attached before PostLogin, so the game mode's follow-up work sees a controller
    // that already has its player.
    NewController->SetPlayer(this);
    GameMode->PostLogin(NewController);
    return true;
}

int32 ULocalPlayer::GetLocalPlayerIndex() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    // The list stores non-const pointers, hence the cast; the player is not modified. INDEX_NONE
    // means there is no instance or the player is not registered.
    return GameInstance ? GameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(this)) : INDEX_NONE;
}
