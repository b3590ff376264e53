// UWorld: one loaded level with its actors, its clock, its timers and its collision
// queries. A world is made by CreateWorld with its game instance (time 0) and lives
// until DestroyWorld: every actor gets EndPlay(LevelTransition), then the world and
// all it holds become garbage for the next collection.
// Time: GetTimeSeconds, GetRealTimeSeconds and GetUnpausedTimeSeconds start at 0 with
// every world; each Tick first advances them by the frame's delta.
// Tick order, one frame: advance time; every player controller (PlayerTick: input,
// then its Tick); every other actor whose tick is enabled, in spawn order, each
// followed by its ticking components; then the world's timer manager. An actor spawned
// during the tick starts ticking next frame; one destroyed during the tick is skipped.
// The tick allocates nothing once the level is running.
// Spawning: see AActor. Queries: a channel query is blocked by a registered primitive
// with query collision whose response to the channel is Block and to whose object type
// the query's own response is Block; the query's ignore lists are honoured.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "WorldCollision.h"
#include "World.generated.h"

class AActor;
class AController;
class AGameModeBase;
class APawn;
class APlayerController;
class FTimerManager;
class UGameInstance;
class UGameViewportClient;
class ULevel;
class ULocalPlayer;
class UPrimitiveComponent;

struct FActorSpawnParameters
{
    // Object name of the new actor; a unique one is made when None.
    FName Name;
    AActor* Template = nullptr;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ULevel* OverrideLevel = nullptr;
    // Accepted for the engine's API; spawns always succeed here.
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    bool bNoFail = false;
    // Accepted for the engine's API; construction is never deferred here.
    bool bDeferConstruction = false;
};

// Walks the world's player controllers in the order they were added.
class FConstPlayerControllerIterator
{
public:
    explicit FConstPlayerControllerIterator(const TArray<TWeakObjectPtr<APlayerController>>& InList, int32 InIndex = 0)
        : List(&InList), Index(InIndex)
    {
    }
    explicit operator bool() const { return List->IsValidIndex(Index); }
    FConstPlayerControllerIterator& operator++()
    {
        ++Index;
        return *this;
    }
    const TWeakObjectPtr<APlayerController>& operator*() const { return (*List)[Index]; }
    const TWeakObjectPtr<APlayerController>* operator->() const { return &(*List)[Index]; }
    int32 GetIndex() const { return Index; }

private:
    const TArray<TWeakObjectPtr<APlayerController>>* List;
    int32 Index;
};

UCLASS()
class ENGINE_API UWorld final : public UObject
{
    GENERATED_BODY()

public:
    UWorld();
    virtual ~UWorld() override;

    virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // Creation and teardown, for the engine, the launcher and tests. The world is
    // outered to the game instance (or the transient package) and named WorldName.
    static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None,
                               UGameInstance* InOwningGameInstance = nullptr);
    // EndPlay(LevelTransition) for every actor, unregisters everything and marks the
    // world, its level and its actors as garbage. Safe to call twice.
    void DestroyWorld(bool bInformEngineOfWorld);

    // Spawning.
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FTransform* Transform,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    template <class T>
    T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, Location, Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FTransform& Transform,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
    }
    bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

    // Play and the frame.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    void Tick(ELevelTick TickType, float DeltaSeconds);
    bool IsTickingActors() const { return bInTick; }

    // Time in seconds since the world was created (game time, real time, unpaused time).
    double GetTimeSeconds() const { return TimeSeconds; }
    double GetRealTimeSeconds() const { return RealTimeSeconds; }
    double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
    double GetAudioTimeSeconds() const { return TimeSeconds; }
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    bool IsPaused() const { return false; }

    FTimerManager& GetTimerManager() const;
    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(OwningGameInstance);
    }
    template <class T = AGameModeBase>
    T* GetAuthGameMode() const
    {
        return Cast<T>(AuthorityGameMode);
    }
    UGameViewportClient* GetGameViewport() const;
    bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE; }
    EWorldType::Type WorldType = EWorldType::None;

    // Players.
    APlayerController* GetFirstPlayerController() const;
    template <class T>
    T* GetFirstPlayerController() const
    {
        return Cast<T>(GetFirstPlayerController());
    }
    FConstPlayerControllerIterator GetPlayerControllerIterator() const
    {
        return FConstPlayerControllerIterator(PlayerControllerList);
    }
    int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }
    ULocalPlayer* GetFirstLocalPlayerFromController() const;
    // Controllers register themselves while they live in the world.
    void AddController(AController* Controller);
    void RemoveController(AController* Controller);

    // The map this world was loaded from ("Bedroom"); empty for a world made in code.
    FString GetMapName() const { return MapName; }
    void SetMapName(const FString& InMapName) { MapName = InMapName; }
    ULevel* GetCurrentLevel() const { return PersistentLevel; }
    // Every level of the world (only the persistent one here).
    const TArray<ULevel*>& GetLevels() const { return Levels; }

    // Collision queries against the registered primitives.
    bool SweepSingleByChannel(
        FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
        const FCollisionShape& CollisionShape,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepTestByChannel(
        const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
        const FCollisionShape& CollisionShape,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceSingleByChannel(
        FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceTestByChannel(
        const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapAnyTestByChannel(
        const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

    // The sweep of a moving primitive (used by MoveComponent): its shape from Start to
    // End against every other registered primitive except IgnoreActor's, blocking where
    // both sides block each other. A shape the primitive starts inside does not block a
    // move that leads out of it. Returns true on a blocking hit (the contact, no skin).
    bool ComponentSweepSingle(FHitResult& OutHit, const UPrimitiveComponent* MovingComponent, const FVector& Start,
                              const FVector& End, const FQuat& Rot, const AActor* IgnoreActor) const;

    // Primitives register here while they are registered components.
    void RegisterPrimitive(UPrimitiveComponent* Primitive);
    void UnregisterPrimitive(UPrimitiveComponent* Primitive);
    const TArray<UPrimitiveComponent*>& GetRegisteredPrimitives() const { return Primitives; }

    // Called by the level when an actor enters or leaves it.
    void NotifyActorAdded(AActor* Actor);
    void NotifyActorRemoved(AActor* Actor);

    UPROPERTY()
    TObjectPtr<ULevel> PersistentLevel;

    UPROPERTY()
    TObjectPtr<AGameModeBase> AuthorityGameMode;

    UPROPERTY()
    TObjectPtr<UGameInstance> OwningGameInstance;

private:
    void TickPlayerControllers(float DeltaSeconds, ELevelTick TickType);
    void TickActors(float DeltaSeconds, ELevelTick TickType);

    // Controllers in the order they joined; weak, the level owns them.
    TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
    TArray<UPrimitiveComponent*> Primitives;
    TArray<ULevel*> Levels;
    FTimerManager* TimerManager = nullptr;
    FString MapName;
    double TimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    double UnpausedTimeSeconds = 0.0;
    float DeltaTimeSeconds = 0.0f;
    bool bBegunPlay = false;
    bool bInTick = false;
    bool bDestroyed = false;
};
