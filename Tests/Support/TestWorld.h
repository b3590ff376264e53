// FTestWorld: a running engine for one test: a game engine with its game instance,
// local player and viewport, and a world with only what the test puts in it. Time
// advances only in explicit fixed frames (Tick), each a full engine frame: pending
// travel, timers, the world, the HUD, periodic garbage collection. The destructor
// shuts the engine down and collects everything it made.
//   FTestWorld Test;                          // an empty level, no game mode, not begun
//   Test.Spawn<AMyActor>(FVector(0, 0, 100));
//   Test.BeginPlay();
//   Test.Tick(60);                            // one second in 1/60 s frames
// With a map name the engine loads that map (from the project folder that FPaths
// points at) as the game does at start-up: actors, game mode, player, BeginPlay.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"

class FTestWorld
{
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    FTestWorld();
    explicit FTestWorld(const FString& MapName);
    ~FTestWorld();

    FTestWorld(const FTestWorld&) = delete;
    FTestWorld& operator=(const FTestWorld&) = delete;

    UGameEngine* GetEngine() const { return Engine; }
    UGameInstance* GetGameInstance() const { return Engine->GameInstance; }
    // The engine's current world (a new one after each level load).
    UWorld* GetWorld() const { return Engine->GetGameWorld(); }

    template <class T>
    T* Spawn(const FVector& Location = FVector(0.0, 0.0, 0.0), const FRotator& Rotation = FRotator(0.0, 0.0, 0.0))
    {
        return GetWorld()->SpawnActor<T>(Location, Rotation);
    }
    void BeginPlay() { GetWorld()->BeginPlay(); }
    // Runs Frames engine frames of DeltaSeconds each.
    void Tick(int32 Frames = 1, float DeltaSeconds = FrameSeconds);

private:
    void StartEngine();

    UGameEngine* Engine = nullptr;
};
