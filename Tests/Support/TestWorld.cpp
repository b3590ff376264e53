/*
 * Starts a game engine, gives it an empty or a loaded world, ticks it frame by frame and collects
 * it at the end.
 */
#include "TestWorld.h"
#include "Misc/CoreGlobals.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

FTestWorld::FTestWorld()
{
    StartEngine();
    UWorld* World = UWorld::CreateWorld(EWorldType::Game, true, FName(TEXT("TestWorld")), Engine->GameInstance);
    Engine->SetGameWorld(World);
}

FTestWorld::FTestWorld(const FString& MapName)
{
    StartEngine();
    Engine->LoadMap(MapName);
}

FTestWorld::~FTestWorld()
{
    Engine->PreExit();
    Engine->MarkAsGarbage();
    CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
}

void FTestWorld::StartEngine()
{
    // Class defaults come first because NewObject builds on them; GEngine is set before Init so
    // that code run by Init can reach the engine.
    InitializeAllClassDefaultObjects();
    Engine = NewObject<UGameEngine>();
    GEngine = Engine;
    Engine->Init();
}

void FTestWorld::Tick(int32 Frames, float DeltaSeconds)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        ++GFrameCounter;
        Engine->Tick(DeltaSeconds);
    }
}
