/*
 * Static helpers that let any object reach its world and ask it for players, actors, time or
 * travel. Each query first turns the context object into a world through WorldOf. When there is
 * none, it falls back to null, zero or an empty result, so callers need not check the context
 * themselves. OpenLevel is the one that changes state, by handing a travel URL to the engine.
 */
#include "Kismet/GameplayStatics.h"
#include "EngineUtils.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/BlueprintFunctionLibrary.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameplayStatics, Log, All);

namespace
{
    // Takes a null context object too, so the callers need to test only the returned world.
    UWorld* WorldOf(const UObject* WorldContextObject)
    {
        return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    }
} // namespace

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary() {}

UGameplayStatics::UGameplayStatics() {}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}

// Finds the controller by walking the world's list, since the index counts live entries and not
// list positions.
APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || PlayerIndex < 0)
    {
        return nullptr;
    }
    int32 Index = 0;
    for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
    {
        APlayerController* PlayerController = It->Get();
        // Null entries do not use up an index: with the entries null, A, B, index 0 gives A and
        // index 1 gives B.
        if (!PlayerController)
        {
            continue;
        }
        if (Index == PlayerIndex)
        {
            return PlayerController;
        }
        ++Index;
    }
    return nullptr;
}

// INDEX_NONE stands both for a null controller and for one that has no local player behind it.
int32 UGameplayStatics::GetPlayerControllerID(APlayerController* Player)
{
    const ULocalPlayer* LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
    return LocalPlayer ? LocalPlayer->GetControllerId() : INDEX_NONE;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
    const APlayerController* PlayerController = GetPlayerController(WorldContextObject, PlayerIndex);
    return PlayerController ? PlayerController->GetPawn() : nullptr;
}

// Null also when the world has no authoritative game mode, so callers must test the result even
// with a valid context.
AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetAuthGameMode() : nullptr;
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World)
    {
        return FString();
    }
    FString LevelName = World->GetMapName();
    // Play-in-editor worlds are named "UEDPIE_<n>_<Map>".
    if (bRemovePrefixString && LevelName.StartsWith(TEXT("UEDPIE_")))
    {
        int32 Underscore = INDEX_NONE;
        // Skips the 7 characters of "UEDPIE_". "UEDPIE_0_My_Map" leaves "0_My_Map", whose first
        // underscore is at 1; chopping 2 more gives "My_Map". Searching for the first underscore
        // keeps those in the map's own name. With no second underscore the name stays whole.
        const FString Rest = LevelName.RightChop(7);
        if (Rest.FindChar(TEXT('_'), Underscore))
        {
            LevelName = Rest.RightChop(Underscore + 1);
        }
    }
    return LevelName;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World)
    {
        UE_LOG(LogGameplayStatics, Warning, TEXT("OpenLevel: no world for the context object; %s not opened."),
               *LevelName.ToString());
        return;
    }
    // A none name still converts to the text "None", which would otherwise be travelled to as if
    // it were a map.
    if (LevelName.IsNone())
    {
        UE_LOG(LogGameplayStatics, Warning, TEXT("OpenLevel: no level name given."));
        return;
    }
    if (!GEngine)
    {
        UE_LOG(LogGameplayStatics, Warning, TEXT("OpenLevel: no engine to travel with; %s not opened."),
               *LevelName.ToString());
        return;
    }
    FString URL = LevelName.ToString();
    if (!Options.IsEmpty())
    {
        // Options may come with or without the leading question mark: "listen" and "?listen" both
        // turn "Bedroom" into "Bedroom?listen".
        URL += Options.StartsWith(TEXT("?")) ? Options : FString(TEXT("?")) + Options;
    }
    GEngine->SetClientTravel(World, *URL, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
}

// Zero is also the answer when there is no world, so it does not prove that the clock has just
// started. The three time getters and the delta below share this rule.
double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetTimeSeconds() : 0.0;
}

double UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetRealTimeSeconds() : 0.0;
}

double UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetUnpausedTimeSeconds() : 0.0;
}

double UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.0;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                           TArray<AActor*>& OutActors)
{
    // Emptied before the checks, so a caller's reused array never keeps actors from an earlier
    // call, even when the world or class is missing.
    OutActors.Reset();
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass.Get())
    {
        return;
    }
    for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
    {
        OutActors.Add(*It);
    }
}

// Stops at the first actor the iterator yields, which makes it cheaper than GetAllActorsOfClass.
// With several matches, the iteration order decides which one is returned.
AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass)
{
    const UWorld* World = WorldOf(WorldContextObject);
    if (!World || !ActorClass.Get())
    {
        return nullptr;
    }
    TActorIterator<AActor> It(World, ActorClass);
    return It ? *It : nullptr;
}
