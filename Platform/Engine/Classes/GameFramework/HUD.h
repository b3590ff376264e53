// AHUD: the heads-up display of one player controller (PlayerOwner). The engine calls
// PostRender once per frame after the world has ticked, with Canvas set to the frame's
// canvas; PostRender calls DrawHUD while bShowHUD is set. Without a canvas PostRender
// does nothing. Canvas is only valid during PostRender.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HUD.generated.h"

class APawn;
class APlayerController;
class UCanvas;

UCLASS(config = Game, transient, notplaceable)
class ENGINE_API AHUD : public AActor
{
    GENERATED_BODY()

public:
    AHUD();

    virtual void PostInitializeComponents() override;

    virtual void DrawHUD() {}
    virtual void PostRender();
    // Sets the canvases for the frame; the engine clears them after PostRender.
    void SetCanvas(UCanvas* InCanvas, UCanvas* InDebugCanvas);
    virtual void ShowHUD() { bShowHUD = !bShowHUD; }

    APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
    APawn* GetOwningPawn() const;

    UPROPERTY()
    TObjectPtr<APlayerController> PlayerOwner;

    UPROPERTY()
    TObjectPtr<UCanvas> Canvas;

    UPROPERTY()
    TObjectPtr<UCanvas> DebugCanvas;

    // Seconds since the last PostRender.
    float RenderDelta = 0.0f;
    bool bShowHUD = true;
    bool bShowOverlays = false;

private:
    double LastHUDRenderTime = 0.0;
};
