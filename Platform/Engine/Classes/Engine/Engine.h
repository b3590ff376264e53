// UEngine and GEngine: the object that runs the game. GEngine is set while an engine
// exists (the launcher's or a test's) and null otherwise. The engine owns the game
// instance, the viewport client and the fonts the canvas draws with.
// World context: GetWorldFromContextObject answers the world of any object whose
// GetWorld() is not null; for null or world-less objects it logs (as the mode asks)
// and answers null.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine.generated.h"

class APlayerController;
class UFont;
class UGameViewportClient;
class UWorld;

enum class EGetWorldErrorMode
{
    ReturnNull,
    LogAndReturnNull,
    Assert,
};

UCLASS(Abstract, config = Engine, transient)
class ENGINE_API UEngine : public UObject
{
    GENERATED_BODY()

public:
    UEngine();

    virtual void Init();
    virtual void Start() {}
    virtual void Tick(float DeltaSeconds, bool bIdleMode = false) {}
    virtual void PreExit() {}

    UFont* GetTinyFont() const { return TinyFont; }
    UFont* GetSmallFont() const { return SmallFont; }
    UFont* GetMediumFont() const { return MediumFont; }
    UFont* GetLargeFont() const { return LargeFont; }
    UFont* GetSubtitleFont() const { return SubtitleFont; }

    UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
    APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld) const;

    // Queues a travel of InWorld's players to NextURL (a map name); carried out by Tick.
    virtual void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType) {}

    UPROPERTY()
    TObjectPtr<UGameViewportClient> GameViewport;

protected:
    UPROPERTY()
    TObjectPtr<UFont> TinyFont;

    UPROPERTY()
    TObjectPtr<UFont> SmallFont;

    UPROPERTY()
    TObjectPtr<UFont> MediumFont;

    UPROPERTY()
    TObjectPtr<UFont> LargeFont;

    UPROPERTY()
    TObjectPtr<UFont> SubtitleFont;
};

extern ENGINE_API UEngine* GEngine;
