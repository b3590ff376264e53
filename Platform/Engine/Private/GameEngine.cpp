/*
 * Runs the game from start to exit: it sets up fonts, game instance, viewport and canvas, loads
 * levels and drives the frame. Init must come first, since LoadWorld refuses to work without a
 * game instance; Start then loads the configured map or falls back to an empty level. LoadWorld
 * swaps worlds by tearing down the old one, spawning the map's actors and game mode, and letting
 * the local players join. Tick carries out a pending travel, then advances tickers, timers and the
 * world, draws the HUDs and collects garbage at intervals. CurrentWorld, the game instance and the
 * viewport are switched together.
 */
#include "Engine/GameEngine.h"
#include "Containers/Ticker.h"
#include "Engine/Canvas.h"
#include "Engine/Font.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "MapFile.h"
#include "Misc/ConfigCacheIni.h"
#include "TimerManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

UEngine* GEngine = nullptr;

namespace
{
    const TCHAR* const GameMapsSection = TEXT("/Script/EngineSettings.GameMapsSettings");

    // Finds a class that already exists under the path. Unknown, non-actor and abstract classes
    // give null, since none of them could be spawned as an actor.
    UClass* FindActorClass(const FString& ClassPath)
    {
        UClass* Class = ClassPath.IsEmpty() ? nullptr : FindObject<UClass>(nullptr, *ClassPath);
        if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
        {
            return nullptr;
        }
        return Class;
    }

    // Tries the map's own game mode, then the configured default, then AGameModeBase, so callers
    // always get a class. A path that is set but unusable is logged before the next choice; an
    // unset one is passed over silently.
    UClass* ChooseGameModeClass(const FMapFile& Map)
    {
        if (!Map.GameModeClassPath.IsEmpty())
        {
            UClass* Class = FindActorClass(Map.GameModeClassPath);
            if (Class && Class->IsChildOf(AGameModeBase::StaticClass()))
            {
                return Class;
            }
            UE_LOG(LogEngine, Warning, TEXT("%s: GameMode=%s is not a game mode class; using the project default."),
                   *Map.SourceName, *Map.GameModeClassPath);
        }
        FString DefaultPath;
        if (GConfig->GetString(GameMapsSection, TEXT("GlobalDefaultGameMode"), DefaultPath, GEngineIni) &&
            !DefaultPath.IsEmpty())
        {
            UClass* Class = FindActorClass(DefaultPath);
            if (Class && Class->IsChildOf(AGameModeBase::StaticClass()))
            {
                return Class;
            }
            UE_LOG(LogEngine, Warning, TEXT("GlobalDefaultGameMode=%s is not a game mode class; using AGameModeBase."),
                   *DefaultPath);
        }
        return AGameModeBase::StaticClass();
    }
} // namespace

UEngine::UEngine() {}

void UEngine::Init()
{
    // The first engine to be initialized becomes the global one, and a later one leaves it in
    // place.
    if (!GEngine)
    {
        GEngine = this;
    }
    TinyFont = UFont::CreateFromFontFile(this, FName(TEXT("TinyFont")), TEXT("DejaVuSans.ttf"), 10);
    SmallFont = UFont::CreateFromFontFile(this, FName(TEXT("SmallFont")), TEXT("DejaVuSans.ttf"), 12);
    MediumFont = UFont::CreateFromFontFile(this, FName(TEXT("MediumFont")), TEXT("DejaVuSans.ttf"), 11);
    LargeFont = UFont::CreateFromFontFile(this, FName(TEXT("LargeFont")), TEXT("DejaVuSans-Bold.ttf"), 12);
    SubtitleFont = UFont::CreateFromFontFile(this, FName(TEXT("SubtitleFont")), TEXT("DejaVuSans.ttf"), 20);
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
    UWorld* World = Object ? Object->GetWorld() : nullptr;
    // ReturnNull stays silent, the other modes log, and Assert stops at the check once the message
    // has been written.
    if (!World && ErrorMode != EGetWorldErrorMode::ReturnNull)
    {
        UE_LOG(LogEngine, Warning, TEXT("No world for context object %s."), Object ? *Object->GetName() : TEXT("null"));
        check(ErrorMode != EGetWorldErrorMode::Assert);
    }
    return World;
}

APlayerController* UEngine::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
    return InWorld ? InWorld->GetFirstPlayerController() : nullptr;
}

UGameEngine::UGameEngine() {}

void UGameEngine::Init()
{
    if (GameInstance)
    {
        UE_LOG(LogEngine, Warning, TEXT("Init: the engine is already initialized."));
        return;
    }
    Super::Init();
    // Keeps the engine itself from being collected until PreExit takes it off the root set.
    AddToRoot();
    GameInstance = NewObject<UGameInstance>(this, FName(TEXT("GameInstance")));
    GameViewport = NewObject<UGameViewportClient>(this, FName(TEXT("GameViewport")));
    GameViewport->Init(GameInstance);
    // Applies a size that SetCanvasSize stored before Init. The canvas is then sized from what the
    // viewport reports, so the two agree.
    if (CanvasSizeX > 0 && CanvasSizeY > 0)
    {
        GameViewport->SetViewportSize(CanvasSizeX, CanvasSizeY);
    }
    FVector2D ViewportSize;
    GameViewport->GetViewportSize(ViewportSize);
    Canvas = NewObject<UCanvas>(this, FName(TEXT("Canvas")));
    Canvas->Init(static_cast<int32>(ViewportSize.X), static_cast<int32>(ViewportSize.Y));
    GameInstance->Init();
    FString Error;
    // No player controller is spawned yet, as there is no world for it. LoadWorld does that
    // through SpawnPlayActor.
    if (!GameInstance->CreateLocalPlayer(0, Error, false))
    {
        UE_LOG(LogEngine, Error, TEXT("Init: the local player could not be made: %s."), *Error);
    }
}

void UGameEngine::Start()
{
    FString DefaultMap;
    if (!GConfig->GetString(GameMapsSection, TEXT("GameDefaultMap"), DefaultMap, GEngineIni) || DefaultMap.IsEmpty())
    {
        UE_LOG(LogEngine, Warning, TEXT("No GameDefaultMap in the engine configuration; starting an empty level."));
    }
    if (!LoadMap(DefaultMap))
    {
        // The game runs on in an empty level with the game mode.
        LoadWorld(DefaultMap, false);
    }
}

bool UGameEngine::LoadMap(const FString& MapName)
{
    return LoadWorld(MapName, true);
}

bool UGameEngine::LoadWorld(const FString& MapName, bool bRequireMapFile)
{
    if (!GameInstance)
    {
        UE_LOG(LogEngine, Error, TEXT("LoadMap: the engine is not initialized; %s not loaded."), *MapName);
        return false;
    }
    FMapFile Map;
    const FString Path = MapFile::ResolveMapPath(MapName);
    // The map is read before the old world is touched, so a failed LoadMap leaves the current
    // level running.
    if (Path.IsEmpty() || !MapFile::Load(Path, Map))
    {
        UE_LOG(LogEngine, Warning, TEXT("LoadMap: no readable map for '%s' (%s)%s."), *MapName,
               Path.IsEmpty() ? TEXT("no file name") : *Path,
               bRequireMapFile ? TEXT("; the current level stays") : TEXT("; starting an empty level"));
        if (bRequireMapFile)
        {
            return false;
        }
        // Drops anything the failed read may have left. Without actors and a game mode path, the
        // level starts empty and the project's default game mode is chosen.
        Map = FMapFile();
        Map.SourceName = Path;
    }

    // The old world's objects are collected once the new level stands, so no new object
    // can take the memory of an old one that a caller still compares against.
    TearDownCurrentWorld(false);

    const FString ShortName = MapFile::GetShortMapName(MapName);
    UWorld* World = UWorld::CreateWorld(
        EWorldType::Game, true, ShortName.IsEmpty() ? FName(TEXT("Untitled")) : FName(*ShortName), GameInstance);
    if (!World)
    {
        return false;
    }
    World->SetMapName(ShortName);
    CurrentWorld = World;
    GameInstance->SetCurrentWorld(World);
    GameViewport->SetWorld(World);

    for (const FMapActorEntry& Entry : Map.Actors)
    {
        UClass* Class = FindActorClass(Entry.ClassPath);
        if (!Class)
        {
            UE_LOG(LogEngine, Warning, TEXT("%s:%d: %s is not a known, concrete actor class; skipped."),
                   *Map.SourceName, Entry.Line, *Entry.ClassPath);
            continue;
        }
        FActorSpawnParameters Params;
        Params.Name = Entry.Name.IsEmpty() ? FName(NAME_None) : FName(*Entry.Name);
        AActor* Actor = World->SpawnActor(Class, &Entry.Location, &Entry.Rotation, Params);
        // Tolerance 0 compares exactly, so even a scale of 1.001 is applied.
        if (Actor && !Entry.Scale.Equals(FVector(1.0, 1.0, 1.0), 0.0))
        {
            Actor->SetActorScale3D(Entry.Scale);
        }
    }

    UClass* GameModeClass = ChooseGameModeClass(Map);
    // The order matters from here on: the map's actors already exist, InitGame runs before players
    // join, and StartPlay runs after they have joined, so the game starts with its level and
    // players in place.
    AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>(GameModeClass);
    World->AuthorityGameMode = GameMode;
    if (!GameMode)
    {
        UE_LOG(LogEngine, Error, TEXT("LoadMap: the game mode %s could not be spawned."), *GameModeClass->GetName());
        // The new world is already the current one, so the load counts as done, though no player
        // joins and StartPlay is not called.
        ++LevelLoadCount;
        CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
        return true;
    }
    FString Error;
    GameMode->InitGame(ShortName, FString(), Error);

    for (ULocalPlayer* LocalPlayer : GameInstance->GetLocalPlayers())
    {
        if (!LocalPlayer->SpawnPlayActor(FString(), Error, World))
        {
            UE_LOG(LogEngine, Error, TEXT("LoadMap: the local player could not join %s: %s."), *ShortName, *Error);
        }
    }
    GameMode->StartPlay();
    ++LevelLoadCount;
    CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
    TimeSinceLastGC = 0.0;
    UE_LOG(LogEngine, Log, TEXT("Loaded map %s."), *ShortName);
    return true;
}

// Destroys the world first, then makes the engine, game instance, viewport and local players let
// go of it, so that none of them still points to it or its controllers when garbage is collected.
void UGameEngine::TearDownCurrentWorld(bool bCollectGarbage)
{
    if (!CurrentWorld)
    {
        return;
    }
    UWorld* OldWorld = CurrentWorld;
    OldWorld->DestroyWorld(true);
    CurrentWorld = nullptr;
    GameInstance->SetCurrentWorld(nullptr);
    GameViewport->SetWorld(nullptr);
    for (ULocalPlayer* LocalPlayer : GameInstance->GetLocalPlayers())
    {
        LocalPlayer->PlayerController = nullptr;
    }
    if (bCollectGarbage)
    {
        CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
        TimeSinceLastGC = 0.0;
    }
}

void UGameEngine::SetGameWorld(UWorld* InWorld)
{
    if (InWorld == CurrentWorld)
    {
        return;
    }
    if (InWorld && InWorld->GetGameInstance() != GameInstance)
    {
        UE_LOG(LogEngine, Warning, TEXT("SetGameWorld: %s belongs to another game instance; ignored."),
               *InWorld->GetName());
        return;
    }
    // The collection at teardown must not take the new world, which nothing references yet.
    if (InWorld)
    {
        InWorld->AddToRoot();
    }
    TearDownCurrentWorld();
    if (InWorld)
    {
        // Root protection was needed just for the teardown. CurrentWorld takes over as the
        // reference, and off the root set the world can be collected once it is replaced.
        InWorld->RemoveFromRoot();
    }
    CurrentWorld = InWorld;
    if (GameInstance)
    {
        GameInstance->SetCurrentWorld(InWorld);
    }
    if (GameViewport)
    {
        GameViewport->SetWorld(InWorld);
    }
}

void UGameEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType)
{
    if (!NextURL || !*NextURL)
    {
        UE_LOG(LogEngine, Warning, TEXT("SetClientTravel: no destination given; ignored."));
        return;
    }
    if (InWorld && InWorld != CurrentWorld)
    {
        UE_LOG(LogEngine, Warning, TEXT("SetClientTravel: %s is not the engine's current world; ignored."),
               *InWorld->GetName());
        return;
    }
    // Only noted here, and loaded by the next Tick, because the caller may be running inside the
    // very world that the load destroys. A second request before then replaces the first.
    PendingTravelURL = NextURL;
}

void UGameEngine::Tick(float DeltaSeconds, bool bIdleMode)
{
    // A NaN, infinite or negative time would otherwise spread into the timers, the world and the
    // collection clock.
    if (!FMath::IsFinite(DeltaSeconds) || DeltaSeconds < 0.0f)
    {
        UE_LOG(LogEngine, Warning, TEXT("Tick: frame time %f taken as 0."), static_cast<double>(DeltaSeconds));
        DeltaSeconds = 0.0f;
    }
    if (!PendingTravelURL.IsEmpty())
    {
        // Copied and cleared before loading, so a travel requested while the new level starts up
        // is kept for the next Tick instead of being wiped.
        const FString URL = PendingTravelURL;
        PendingTravelURL.Reset();
        LoadMap(URL);
    }
    // Work handed over from other threads (plug-in events) reaches the game before the timers.
    FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
    if (GameInstance)
    {
        GameInstance->GetTimerManager().Tick(DeltaSeconds);
    }
    if (CurrentWorld)
    {
        CurrentWorld->Tick(LEVELTICK_All, DeltaSeconds);
    }
    if (Canvas && GameInstance)
    {
        Canvas->Update();
        for (ULocalPlayer* LocalPlayer : GameInstance->GetLocalPlayers())
        {
            APlayerController* PC = LocalPlayer->PlayerController;
            AHUD* HUD = PC ? PC->GetHUD() : nullptr;
            // The HUD may have been destroyed during the world tick above. It holds the canvas
            // only for the length of PostRender.
            if (HUD && IsValid(HUD))
            {
                HUD->SetCanvas(Canvas, Canvas);
                HUD->PostRender();
                HUD->SetCanvas(nullptr, nullptr);
            }
        }
    }
    TimeSinceLastGC += DeltaSeconds;
    // An interval of 0 or less turns the regular collection off. With an interval of 60 and frames
    // of 0.5 s, it runs on the 120th Tick after the last one; loading a level also restarts the
    // count.
    if (GarbageCollectionInterval > 0.0f && TimeSinceLastGC >= GarbageCollectionInterval)
    {
        CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
        TimeSinceLastGC = 0.0;
    }
}

void UGameEngine::SetCanvasSize(int32 SizeX, int32 SizeY)
{
    if (SizeX <= 0 || SizeY <= 0)
    {
        UE_LOG(LogEngine, Warning, TEXT("SetCanvasSize: %d x %d is not a size; ignored."), SizeX, SizeY);
        return;
    }
    CanvasSizeX = SizeX;
    CanvasSizeY = SizeY;
    if (GameViewport)
    {
        GameViewport->SetViewportSize(SizeX, SizeY);
    }
    if (Canvas)
    {
        Canvas->Init(SizeX, SizeY);
    }
}

void UGameEngine::PreExit()
{
    PendingTravelURL.Reset();
    if (GameInstance)
    {
        // Teardown works through the game instance, so it comes before Shutdown.
        TearDownCurrentWorld();
        GameInstance->Shutdown();
    }
    // A global pointer that belongs to another engine is left alone.
    if (GEngine == this)
    {
        GEngine = nullptr;
    }
    RemoveFromRoot();
}
