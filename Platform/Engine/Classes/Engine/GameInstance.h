// UGameInstance: the game's state that outlives levels. It is made once by the engine
// (Init: subsystems, then the local player) and ended by Shutdown. It owns its own
// timer manager, which the engine ticks every frame and which keeps its timers across
// level loads, and its game-instance subsystems. GetWorld is the current world: it
// changes with every level load and is null between two.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "GameInstance.generated.h"

class APlayerController;
class FTimerManager;
class UGameEngine;
class ULocalPlayer;
class UWorld;

UCLASS(config = Game, transient)
class ENGINE_API UGameInstance : public UObject
{
    GENERATED_BODY()

public:
    UGameInstance();
    virtual ~UGameInstance() override;

    // Creates the subsystems (each asked ShouldCreateSubsystem first). Call once.
    virtual void Init();
    // Deinitializes the subsystems and removes the local players.
    virtual void Shutdown();
    virtual void OnStart() {}
    bool IsInitialized() const { return bInitialized; }

    virtual UWorld* GetWorld() const override { return CurrentWorld; }
    // The engine points the game instance at each world it loads.
    void SetCurrentWorld(UWorld* InWorld) { CurrentWorld = InWorld; }
    UGameEngine* GetEngine() const;
    FTimerManager& GetTimerManager() const { return *TimerManager; }

    // Local players.
    ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController);
    int32 AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId);
    bool RemoveLocalPlayer(ULocalPlayer* ExistingPlayer);
    int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
    ULocalPlayer* GetLocalPlayerByIndex(int32 Index) const;
    ULocalPlayer* GetFirstGamePlayer() const { return GetLocalPlayerByIndex(0); }
    const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayerList; }
    APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;

    // Subsystems.
    template <class TSubsystemClass>
    TSubsystemClass* GetSubsystem() const
    {
        return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
    }
    UGameInstanceSubsystem* GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const;
    template <class TSubsystemClass>
    TArray<TSubsystemClass*> GetSubsystemArray() const
    {
        return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
    }
    template <class TSubsystemClass>
    TArray<TSubsystemClass*> GetSubsystemArrayCopy() const
    {
        return GetSubsystemArray<TSubsystemClass>();
    }

protected:
    UPROPERTY()
    TArray<TObjectPtr<ULocalPlayer>> LocalPlayers;

    // Keeps the subsystems alive for the garbage collector.
    UPROPERTY()
    TArray<TObjectPtr<USubsystem>> SubsystemObjects;

private:
    FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
    TArray<ULocalPlayer*> LocalPlayerList;
    FTimerManager* TimerManager = nullptr;
    UWorld* CurrentWorld = nullptr;
    bool bInitialized = false;
    bool bShutDown = false;
};
