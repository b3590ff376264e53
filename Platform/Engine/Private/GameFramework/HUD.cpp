/*
 * Runs a heads-up display's drawing: SetCanvas must supply a canvas first, then PostRender
 * measures the time since its last run and calls DrawHUD while bShowHUD is set.
 */
#include "GameFramework/HUD.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

AHUD::AHUD() {}

void AHUD::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    PlayerOwner = Cast<APlayerController>(GetOwner());
}

void AHUD::PostRender()
{
    if (!Canvas)
    {
        return;
    }
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    // Measured even while the display is hidden, so showing it again gives no large delta.
    RenderDelta = static_cast<float>(Now - LastHUDRenderTime);
    LastHUDRenderTime = Now;
    if (bShowHUD)
    {
        DrawHUD();
    }
}

void AHUD::SetCanvas(UCanvas* InCanvas, UCanvas* InDebugCanvas)
{
    Canvas = InCanvas;
    DebugCanvas = InDebugCanvas;
}

APawn* AHUD::GetOwningPawn() const
{
    return PlayerOwner ? PlayerOwner->GetPawn() : nullptr;
}
