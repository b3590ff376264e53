// ULocalPlayer: a player on this machine. It lives with the game instance, across
// level loads; each load gives it a new player controller (SpawnPlayActor, through the
// game mode's Login). Its local-player subsystems are made when it is added to the game
// instance (PlayerAdded) and ended when it is removed.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;

UCLASS(config = Engine, transient)
class ENGINE_API ULocalPlayer : public UPlayer
{
    GENERATED_BODY()

public:
    ULocalPlayer();

    virtual UWorld* GetWorld() const override;
    UGameInstance* GetGameInstance() const;

    virtual void PlayerAdded(UGameViewportClient* InViewportClient, int32 InControllerId);
    virtual void PlayerRemoved();
    // Logs in to the world's game mode, which spawns this player's controller.
    virtual bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

    int32 GetControllerId() const { return ControllerId; }
    void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }
    // Index of this player among the game instance's local players (0 for the first).
    int32 GetLocalPlayerIndex() const;

    template <class TSubsystemClass>
    TSubsystemClass* GetSubsystem() const
    {
        return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
    }
    template <class TSubsystemClass>
    static TSubsystemClass* GetSubsystem(const ULocalPlayer* LocalPlayer)
    {
        return LocalPlayer ? LocalPlayer->GetSubsystem<TSubsystemClass>() : nullptr;
    }
    template <class TSubsystemClass>
    TArray<TSubsystemClass*> GetSubsystemArray() const
    {
        return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
    }

    UPROPERTY()
    TObjectPtr<UGameViewportClient> ViewportClient;

protected:
    UPROPERTY()
    TArray<TObjectPtr<USubsystem>> SubsystemObjects;

private:
    FSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
    int32 ControllerId = 0;
};
