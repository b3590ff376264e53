// FGameFrontend: the game's window, devices and renderer, as the launcher sees them.
// Create decides from the command line how the run is shown:
//   -nullrhi                     nothing: no rendering, no window (null is returned)
//   -RenderOffscreen             rendered offscreen on EGL's surfaceless platform
//   a display ($DISPLAY or $WAYLAND_DISPLAY) and neither of those: an SDL window,
//   -windowed at -ResX by -ResY, otherwise full screen on the desktop
// Without a display, or when the window or the device cannot be made, it logs why and
// answers null: the game then runs headless as with -nullrhi.
// Each frame the launcher calls PumpEvents before the engine ticks (window events and
// devices go to the first local player's input, see FDeviceInput) and RenderFrame after
// it (draws the frame, shows it and writes the due -Screenshot=FILE.png@SECONDS files).
#pragma once

#include "CoreMinimal.h"

#include <memory>

class FDeviceInput;
class FGameRenderer;
class FRenderContext;
class FScreenshotSchedule;
class UGameEngine;

class APPLICATIONCORE_API FGameFrontend
{
public:
    ~FGameFrontend();

    static std::unique_ptr<FGameFrontend> Create(const TCHAR* CommandLine, int32 ResX, int32 ResY);

    bool IsWindowed() const { return bWindowed; }
    // Gives the engine the frame size (the window's when there is one).
    void Attach(UGameEngine& Engine);
    void PumpEvents(UGameEngine& Engine);
    void RenderFrame(UGameEngine& Engine, double RunTime);
    // Logs the screenshots that the run ended before.
    void Finish(double RunTime);

    FDeviceInput& GetDeviceInput() { return *Input; }

private:
    FGameFrontend();

    std::unique_ptr<FRenderContext> Context;
    std::unique_ptr<FGameRenderer> Renderer;
    std::unique_ptr<FScreenshotSchedule> Screenshots;
    std::unique_ptr<FDeviceInput> Input;
    TArray<const struct FScreenshotRequest*> DueScratch;
    TArray<uint8> PixelScratch;
    bool bWindowed = false;
};
