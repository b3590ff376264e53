// UGameEngine: the engine of a running game. Init makes the game instance (Init:
// subsystems), its local player and the viewport client; Start loads the default map
// (GameDefaultMap of the engine configuration). Tick(DeltaSeconds), one frame:
// 1. a pending travel is carried out: the current world is torn down (EndPlay with
//    LevelTransition for every actor, garbage collected) and the map is loaded anew:
//    a fresh world with time 0, its actors, the game mode, the player's controller and
//    pawn, then BeginPlay; the game instance, its subsystems, its timer manager and the
//    local players live on. A map name that no map file provides is logged and the
//    current world is kept;
// 2. the core ticker (FTSTicker::GetCoreTicker) ticks, then the game instance's timer
//    manager;
// 3. the world ticks;
// 4. the canvas starts a frame (Update) and the player's HUD gets PostRender with it;
// 5. garbage is collected every GarbageCollectionInterval seconds of run time.
// PreExit tears the world down and shuts the game instance down.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "GameEngine.generated.h"

class UCanvas;
class UGameInstance;

UCLASS(config = Engine, transient)
class ENGINE_API UGameEngine : public UEngine
{
    GENERATED_BODY()

public:
    UGameEngine();

    virtual void Init() override;
    virtual void Start() override;
    virtual void Tick(float DeltaSeconds, bool bIdleMode = false) override;
    virtual void PreExit() override;
    virtual void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType) override;

    // Loads a map by name ("Bedroom" or "/Game/Maps/Bedroom") into a new world, replacing
    // the current one. Returns false, keeping the current world, when no map file exists.
    bool LoadMap(const FString& MapName);
    bool HasPendingTravel() const { return !PendingTravelURL.IsEmpty(); }

    UWorld* GetGameWorld() const { return CurrentWorld; }
    // Makes a world built in code (UWorld::CreateWorld with this game instance) the
    // current one, tearing down the old; for tests and tools.
    void SetGameWorld(UWorld* InWorld);
    UGameInstance* GetGameInstance() const { return GameInstance; }

    // The canvas the HUD draws on each frame: made by Init at the viewport's size;
    // SetCanvas replaces it (null: the HUD does not draw).
    void SetCanvas(UCanvas* InCanvas) { Canvas = InCanvas; }
    UCanvas* GetCanvas() const { return Canvas; }
    // The frame's size in pixels, for the viewport client and the canvas (also before Init).
    void SetCanvasSize(int32 SizeX, int32 SizeY);
    // Levels loaded since Init (the first load included).
    int32 GetLevelLoadCount() const { return LevelLoadCount; }

    // Seconds of run time between periodic garbage collections.
    float GarbageCollectionInterval = 60.0f;

    UPROPERTY()
    TObjectPtr<UGameInstance> GameInstance;

private:
    // Loads MapName; without its map file either keeps the current world (bRequireMapFile)
    // or starts an empty level with the game mode.
    bool LoadWorld(const FString& MapName, bool bRequireMapFile);
    void TearDownCurrentWorld(bool bCollectGarbage = true);

    UPROPERTY()
    TObjectPtr<UWorld> CurrentWorld;

    UPROPERTY()
    TObjectPtr<UCanvas> Canvas;

    FString PendingTravelURL;
    double TimeSinceLastGC = 0.0;
    int32 CanvasSizeX = 0;
    int32 CanvasSizeY = 0;
    int32 LevelLoadCount = 0;
};
