/*
 * Sets up and drives what shows the game: a GL context, in a window or offscreen, plus the
 * renderer, the device input and the screenshot schedule. Create builds them in that dependency
 * order and returns null if the run is to go on without rendering. Attach then passes the window's
 * size to the engine, and each frame goes through PumpEvents and RenderFrame. Finish reports the
 * screenshots that were not taken. The window-only steps depend on bWindowed, which stays false
 * offscreen.
 */
#include "GameFrontend.h"

#include "DeviceInput.h"
#include "Engine/GameEngine.h"
#include "GameRenderer.h"
#include "Misc/Parse.h"
#include "RenderContext.h"
#include "Screenshot.h"

#include <epoxy/gl.h>

#include <SDL2/SDL.h>

#include <cstdlib>

DEFINE_LOG_CATEGORY_STATIC(LogFrontend, Log, All);

namespace
{
    // An SDL window with its OpenGL 3.3 core context.
    class FWindowRenderContext final : public FRenderContext
    {
    public:
        FWindowRenderContext(SDL_Window* InWindow, SDL_GLContext InContext) : Window(InWindow), Context(InContext) {}

        // Owns the window and the GL context and undoes CreateWindowContext in reverse: context,
        // window, then the SDL subsystems.
        virtual ~FWindowRenderContext() override
        {
            SDL_GL_DeleteContext(Context);
            SDL_DestroyWindow(Window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        }

        virtual bool MakeCurrent() override { return SDL_GL_MakeCurrent(Window, Context) == 0; }
        virtual void Present() override { SDL_GL_SwapWindow(Window); }
        virtual bool HasDefaultFramebuffer() const override { return true; }
        virtual void GetDrawableSize(int32& OutSizeX, int32& OutSizeY) const override
        {
            SDL_GL_GetDrawableSize(Window, &OutSizeX, &OutSizeY);
        }

        SDL_Window* GetWindow() const { return Window; }

    private:
        SDL_Window* Window;
        SDL_GLContext Context;
    };

    // Each failure path releases what was acquired so far and returns null with the reason in
    // OutError. SDL counts subsystem starts, so every successful start needs exactly one matching
    // quit, here or in the destructor of FWindowRenderContext.
    std::unique_ptr<FRenderContext> CreateWindowContext(int32 ResX, int32 ResY, bool bFullscreen, FString& OutError)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        {
            OutError = FString::Printf(TEXT("SDL video did not start: %s"), *FString(SDL_GetError()));
            return nullptr;
        }
        // These attributes apply to windows and contexts created afterwards, so they must come
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 Flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (bFullscreen)
        {
            // This mode takes the desktop's resolution, so ResX and ResY do not decide the
            // full-screen size.
            Flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        SDL_Window* Window =
            SDL_CreateWindow("VimbelSimulator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ResX, ResY, Flags);
        if (!Window)
        {
            OutError = FString::Printf(TEXT("no window: %s"), *FString(SDL_GetError()));
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
            return nullptr;
        }
        SDL_GLContext Context = SDL_GL_CreateContext(Window);
        if (!Context)
        {
            // The error text is copied before the clean-up calls, which could replace SDL's last
            // error.
            OutError = FString::Printf(TEXT("no OpenGL 3.3 core context for the window: %s"), *FString(SDL_GetError()));
            SDL_DestroyWindow(Window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
            return nullptr;
        }
        // The simulation paces the frames; the display must not stall it.
        SDL_GL_SetSwapInterval(0);
        return std::make_unique<FWindowRenderContext>(Window, Context);
    }

    // A variable that is set but empty counts as no display.
    bool HasDisplay()
    {
        const char* X = std::getenv("DISPLAY");
        const char* Wayland = std::getenv("WAYLAND_DISPLAY");
        return (X && *X) || (Wayland && *Wayland);
    }
}

// Defined here, like the destructor, because the header only forward-declares the types its
// unique_ptr members own.
FGameFrontend::FGameFrontend() = default;

FGameFrontend::~FGameFrontend()
{
    // The order matters: the renderer was initialised on the context, and the input closes its
    // controllers while the context still keeps SDL's controller subsystem running.
    Renderer.reset();
    Input.reset();
    Context.reset();
}

std::unique_ptr<FGameFrontend> FGameFrontend::Create(const TCHAR* CommandLine, int32 ResX, int32 ResY)
{
    // Parsed before the mode is chosen, so that -nullrhi can warn about requests it will ignore.
    // That switch is tested first and wins over -RenderOffscreen.
    FScreenshotSchedule Screenshots = FScreenshotSchedule::Parse(CommandLine);
    if (FParse::Param(CommandLine, TEXT("nullrhi")))
    {
        if (!Screenshots.IsEmpty())
        {
            UE_LOG(LogFrontend, Warning, TEXT("-nullrhi renders nothing: the -Screenshot requests are ignored"));
        }
        return nullptr;
    }
    const bool bOffscreen = FParse::Param(CommandLine, TEXT("RenderOffscreen"));
    if (!bOffscreen && !HasDisplay())
    {
        UE_LOG(LogFrontend, Display,
            TEXT("No display and no -RenderOffscreen: running without rendering (as -nullrhi)."));
        return nullptr;
    }

    // The constructor is private, which rules out make_unique. From here on, an early return
    // destroys whatever has been built.
    std::unique_ptr<FGameFrontend> Frontend(new FGameFrontend());
    FString Error;
    if (bOffscreen)
    {
        Frontend->Context = FRenderContext::CreateOffscreen(Error);
    }
    else
    {
        const bool bFullscreen = !FParse::Param(CommandLine, TEXT("windowed"));
        Frontend->Context = CreateWindowContext(ResX, ResY, bFullscreen, Error);
        Frontend->bWindowed = Frontend->Context != nullptr;
    }
    if (!Frontend->Context)
    {
        UE_LOG(LogFrontend, Error, TEXT("Cannot render (%s); running without rendering (as -nullrhi)."), *Error);
        return nullptr;
    }
    Frontend->Renderer = std::make_unique<FGameRenderer>();
    if (!Frontend->Renderer->Initialize(*Frontend->Context))
    {
        UE_LOG(LogFrontend, Error, TEXT("The renderer did not start; running without rendering (as -nullrhi)."));
        return nullptr;
    }
    Frontend->Screenshots = std::make_unique<FScreenshotSchedule>(std::move(Screenshots));
    Frontend->Input = std::make_unique<FDeviceInput>();
    // Reserves room for all requests up front, so that collecting them need not allocate during a
    // frame.
    Frontend->DueScratch.Reserve(Frontend->Screenshots->GetRequests().Num());
    UE_LOG(LogFrontend, Display, TEXT("Rendering %s at %dx%d"), bOffscreen ? TEXT("offscreen") : TEXT("in a window"),
        ResX, ResY);
    return Frontend;
}

// Offscreen, the engine keeps the canvas size it already has. In a window the drawable size is
// used, which can differ from ResX by ResY when full screen or on a scaled display.
void FGameFrontend::Attach(UGameEngine& Engine)
{
    if (bWindowed)
    {
        int32 SizeX = 0;
        int32 SizeY = 0;
        Context->GetDrawableSize(SizeX, SizeY);
        if (SizeX > 0 && SizeY > 0)
        {
            Engine.SetCanvasSize(SizeX, SizeY);
        }
    }
}

void FGameFrontend::PumpEvents(UGameEngine& Engine)
{
    if (!bWindowed)
    {
        return;
    }
    // The result is not needed, since HandleEvent has already requested the exit. Events go first
    // because they may change whether the mouse should be relative.
    Input->PumpQueue(Engine);
    const bool bRelative = FDeviceInput::WantsRelativeMouse(Engine);
    // SDL is called only when the mode has to change, not on every frame.
    if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != bRelative)
    {
        SDL_SetRelativeMouseMode(bRelative ? SDL_TRUE : SDL_FALSE);
    }
}

// Draws first, so that a screenshot shows the current frame. Pixels are read back only when a
// request is due, and requests due together share one read.
void FGameFrontend::RenderFrame(UGameEngine& Engine, double RunTime)
{
    Renderer->RenderFrame(Engine);
    DueScratch.Reset();
    Screenshots->CollectDue(RunTime, DueScratch);
    if (DueScratch.IsEmpty())
    {
        return;
    }
    int32 SizeX = 0;
    int32 SizeY = 0;
    if (!Renderer->ReadPixels(PixelScratch, SizeX, SizeY))
    {
        return;
    }
    for (const FScreenshotRequest* Request : DueScratch)
    {
        FScreenshotSchedule::WritePng(Request->Path, PixelScratch, SizeX, SizeY);
    }
}

void FGameFrontend::Finish(double RunTime)
{
    for (const FScreenshotRequest& Request : Screenshots->GetRequests())
    {
        if (!Request.bTaken)
        {
            UE_LOG(LogFrontend, Warning, TEXT("Screenshot %s at %.2f s not taken: the run ended at %.2f s"),
                *Request.Path, Request.Seconds, RunTime);
        }
    }
}
