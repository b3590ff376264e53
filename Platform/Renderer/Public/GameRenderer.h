// FGameRenderer: turns a running game into pixels. Each RenderFrame draws the game
// world from the first local player's view (the camera component of the pawn it
// controls, looking through the camera's field of view; without one the pawn's eyes,
// without a pawn the world origin) with the world's lights, fog and post process, then
// replays the frame's canvas draw list (the HUD) on top at the canvas size. The result
// stays in the renderer's display target for ReadPixels and screenshots and, on a
// context with a window, is shown on it. The context must be current on the calling
// thread for every call; the renderer never owns it. Steady frames allocate nothing.
#pragma once

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"

#include <memory>

class FCanvas;
class FCanvasRenderer;
class FGLRenderTarget;
class FRenderContext;
class FSceneRenderer;
class UGameEngine;
class UWorld;

struct FRenderStats
{
    int32 DrawCalls = 0;
    int32 Triangles = 0;
    int32 CanvasElements = 0;
    int32 SizeX = 0;
    int32 SizeY = 0;
};

class RENDERER_API FGameRenderer
{
public:
    FGameRenderer();
    ~FGameRenderer();

    // Compiles the shaders on the current context. False, with log lines, when the
    // driver refuses them; the renderer then draws nothing.
    bool Initialize(FRenderContext& InContext);
    bool IsInitialized() const { return bInitialized; }

    // One frame of the engine's current world and canvas at the canvas size.
    void RenderFrame(UGameEngine& Engine);
    // One frame of World (may be null) from View, with Canvas (may be null) on top.
    void RenderFrame(const UWorld* World, const FMinimalViewInfo& View, const FCanvas* Canvas, int32 SizeX,
                     int32 SizeY);

    // The view the player sees in World: see above. Aspect ratio from the size given.
    static FMinimalViewInfo FindPlayerView(const UWorld* World, int32 SizeX, int32 SizeY);
    // Where a world point lands in a frame drawn from View (pixels, origin top-left);
    // false when it lies behind the eye.
    static bool ProjectWorldToPixel(const FMinimalViewInfo& View, int32 SizeX, int32 SizeY, const FVector& WorldPoint,
                                    FVector2D& OutPixel);

    // The last frame, 4 bytes per pixel (R, G, B, A, sRGB-encoded), rows top to bottom.
    // False when nothing was rendered yet.
    bool ReadPixels(TArray<uint8>& OutRGBA, int32& OutSizeX, int32& OutSizeY) const;

    const FRenderStats& GetStats() const { return Stats; }

private:
    FRenderContext* Context = nullptr;
    std::unique_ptr<FSceneRenderer> Scene;
    std::unique_ptr<FCanvasRenderer> CanvasRenderer;
    std::unique_ptr<FGLRenderTarget> Display;
    FRenderStats Stats;
    bool bInitialized = false;
    bool bHasFrame = false;
};
