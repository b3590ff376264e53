// UGameplayStatics: static helpers over the world of a context object (any object
// whose GetWorld() is not null: an actor, a component, a game mode, the world itself).
// A null or world-less context gives the safe answer (null, 0, empty) with no effect.
// OpenLevel does not load at once: it queues a travel that the engine carries out at
// the start of a later frame (see UGameEngine).
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

class AActor;
class AGameModeBase;
class APawn;
class APlayerController;
class UGameInstance;

UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    UGameplayStatics();

    static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
    static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
    static int32 GetPlayerControllerID(APlayerController* Player);
    static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
    static AGameModeBase* GetGameMode(const UObject* WorldContextObject);

    // The current map's name; bRemovePrefixString drops the editor's play-in-editor prefix.
    static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);
    // Queues loading LevelName ("Bedroom" or a /Game/Maps/ path) on a later engine tick.
    static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true,
                          FString Options = FString());

    static double GetTimeSeconds(const UObject* WorldContextObject);
    static double GetRealTimeSeconds(const UObject* WorldContextObject);
    static double GetUnpausedTimeSeconds(const UObject* WorldContextObject);
    static double GetWorldDeltaSeconds(const UObject* WorldContextObject);

    // Every actor of ActorClass in spawn order (none pending destruction).
    static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                    TArray<AActor*>& OutActors);
    static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);
};
