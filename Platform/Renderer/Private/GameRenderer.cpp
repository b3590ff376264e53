/*
 * Draws one frame: the world goes into an offscreen sRGB display target, the canvas goes over it,
 * and the result is copied to the window when the context has one. Initialize must succeed first;
 * until then RenderFrame returns without drawing. The engine overload picks the size and the
 * player's view and hands them to the explicit overload, which fills Stats and the display target.
 * ReadPixels reads that same target, so it works without a window too.
 */
#include "GameRenderer.h"

#include "Camera/CameraComponent.h"
#include "CanvasRenderer.h"
#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "Engine/GameEngine.h"
#include "Engine/World.h"
#include "GLResources.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "RenderContext.h"
#include "SceneRenderer.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogRenderer, Log, All);

FGameRenderer::FGameRenderer() = default;

// The parts are reset by hand so that their GL deletions run while the context made current here
// is still current. Only the context's address is kept, so the context must outlive the renderer.
FGameRenderer::~FGameRenderer()
{
    // GL objects are released with the context current.
    if (Context)
    {
        Context->MakeCurrent();
    }
    Scene.reset();
    CanvasRenderer.reset();
    Display.reset();
}

bool FGameRenderer::Initialize(FRenderContext& InContext)
{
    Context = &InContext;
    if (!Context->MakeCurrent())
    {
        UE_LOG(LogRenderer, Error, TEXT("The render context cannot be made current; not rendering"));
        return false;
    }
    UE_LOG(LogRenderer, Log, TEXT("OpenGL %s on %s"), *FString(reinterpret_cast<const char*>(glGetString(GL_VERSION))),
        *FString(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    Scene = std::make_unique<FSceneRenderer>();
    CanvasRenderer = std::make_unique<FCanvasRenderer>();
    Display = std::make_unique<FGLRenderTarget>();
    // The canvas renderer is not initialised when the scene's shaders fail. RenderFrame checks the
    // flag, so a failed start leaves a renderer that draws nothing.
    bInitialized = Scene->Initialize() && CanvasRenderer->Initialize();
    if (!bInitialized)
    {
        UE_LOG(LogRenderer, Error, TEXT("The renderer's shaders did not build; not rendering"));
    }
    return bInitialized;
}

// Falls back in steps: the pawn's camera, else the pawn's own location and rotation, else a
// default view when there is no world, player or pawn.
FMinimalViewInfo FGameRenderer::FindPlayerView(const UWorld* World, int32 SizeX, int32 SizeY)
{
    FMinimalViewInfo View;
    View.AspectRatio = SizeY > 0 ? static_cast<float>(SizeX) / static_cast<float>(SizeY) : 1.0f;
    if (!World)
    {
        return View;
    }
    const APlayerController* Player = World->GetFirstPlayerController();
    const APawn* Pawn = Player ? Player->GetPawn() : nullptr;
    if (!Pawn)
    {
        return View;
    }
    if (UCameraComponent* Camera = Pawn->FindComponentByClass<UCameraComponent>())
    {
        Camera->GetCameraView(0.0f, View);
    }
    else
    {
        View.Location = Pawn->GetActorLocation();
        View.Rotation = Pawn->GetActorRotation();
    }
    // Set again because the camera may have written its own ratio into View; the frame's real
    // shape has to win.
    View.AspectRatio = SizeY > 0 ? static_cast<float>(SizeX) / static_cast<float>(SizeY) : 1.0f;
    return View;
}

// Same projection as the scene's, done in doubles on the CPU. With a 90 degree view at 1280x720,
// ScaleX is 1 and ScaleY 1.78; a point 100 ahead, 50 right and 28.125 up gives X = Y = 0.5, so
// pixel (960, 180). Points at or behind the eye return false and leave OutPixel alone. Points
// beside the view still return true, with a pixel outside the frame.
bool FGameRenderer::ProjectWorldToPixel(const FMinimalViewInfo& View, int32 SizeX, int32 SizeY,
                                        const FVector& WorldPoint, FVector2D& OutPixel)
{
    if (SizeX <= 0 || SizeY <= 0)
    {
        return false;
    }
    const FQuat Rotation = View.Rotation.Quaternion();
    const FVector Delta = WorldPoint - View.Location;
    const double Depth = FVector::DotProduct(Delta, Rotation.GetForwardVector());
    if (Depth <= 0.0)
    {
        return false;
    }
    const double ScaleX = 1.0 / std::tan(View.FOV * 0.5 * 3.14159265358979 / 180.0);
    const double ScaleY = ScaleX * SizeX / SizeY;
    const double X = FVector::DotProduct(Delta, Rotation.GetRightVector()) * ScaleX / Depth;
    const double Y = FVector::DotProduct(Delta, Rotation.GetUpVector()) * ScaleY / Depth;
    OutPixel = FVector2D((X * 0.5 + 0.5) * SizeX, (0.5 - Y * 0.5) * SizeY);
    return true;
}

void FGameRenderer::RenderFrame(UGameEngine& Engine)
{
    UCanvas* Canvas = Engine.GetCanvas();
    int32 SizeX = Canvas ? Canvas->SizeX : 0;
    int32 SizeY = Canvas ? Canvas->SizeY : 0;
    // Without a usable canvas size the frame is still drawn, at 1280x720.
    if (SizeX <= 0 || SizeY <= 0)
    {
        SizeX = 1280;
        SizeY = 720;
    }
    const UWorld* World = Engine.GetGameWorld();
    RenderFrame(World, FindPlayerView(World, SizeX, SizeY), Canvas ? Canvas->Canvas : nullptr, SizeX, SizeY);
}

void FGameRenderer::RenderFrame(const UWorld* World, const FMinimalViewInfo& View, const FCanvas* Canvas, int32 SizeX,
                                int32 SizeY)
{
    if (!bInitialized)
    {
        return;
    }
    // At the 16384 limit the RGBA bytes ReadPixels counts come to 2^30, which still fits an int32.
    if (SizeX <= 0 || SizeY <= 0 || SizeX > 16384 || SizeY > 16384)
    {
        UE_LOG(LogRenderer, Warning, TEXT("Frame size %dx%d is not drawable; frame skipped"), SizeX, SizeY);
        return;
    }
    // Cleared only after the checks above, so a skipped frame keeps the numbers of the last drawn
    // one.
    Stats = FRenderStats();
    Stats.SizeX = SizeX;
    Stats.SizeY = SizeY;
    if (!Display->Resize(SizeX, SizeY, GL_SRGB8_ALPHA8, true))
    {
        return;
    }
    Scene->RenderScene(World, View, *Display, Stats);
    if (Canvas)
    {
        // The scene passes bind other framebuffers, so the target is bound again before the canvas
        // draws over the scene.
        Display->Bind();
        CanvasRenderer->Render(*Canvas, SizeX, SizeY);
        Stats.CanvasElements = Canvas->NumElements();
    }
    bHasFrame = true;

    if (Context && Context->HasDefaultFramebuffer())
    {
        int32 WindowX = 0;
        int32 WindowY = 0;
        Context->GetDrawableSize(WindowX, WindowY);
        // The display target holds sRGB bytes already: copy them as they are.
        glDisable(GL_FRAMEBUFFER_SRGB);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Display->GetFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Stretches with linear filtering when the window and the frame differ in size. Both sides
        // count rows from the bottom, so nothing is flipped.
        glBlitFramebuffer(0, 0, SizeX, SizeY, 0, 0, WindowX, WindowY, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Context->Present();
    }
}

bool FGameRenderer::ReadPixels(TArray<uint8>& OutRGBA, int32& OutSizeX, int32& OutSizeY) const
{
    if (!bHasFrame)
    {
        return false;
    }
    OutSizeX = Display->GetSizeX();
    OutSizeY = Display->GetSizeY();
    // Four bytes per pixel, with a pack alignment of 1 so GL adds no padding between rows.
    OutRGBA.SetNumZeroed(OutSizeX * OutSizeY * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Display->GetFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, OutSizeX, OutSizeY, GL_RGBA, GL_UNSIGNED_BYTE, OutRGBA.GetData());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    const int32 RowBytes = OutSizeX * 4;
    uint8* Data = OutRGBA.GetData();
    // Swaps rows from the outside in. With 3 rows only 0 and 2 change places, and the middle one
    // stays.
    for (int32 Row = 0; Row < OutSizeY / 2; ++Row)
    {
        uint8* Top = Data + Row * RowBytes;
        uint8* Bottom = Data + (OutSizeY - 1 - Row) * RowBytes;
        for (int32 i = 0; i < RowBytes; ++i)
        {
            const uint8 Swap = Top[i];
            Top[i] = Bottom[i];
            Bottom[i] = Swap;
        }
    }
    return true;
}
