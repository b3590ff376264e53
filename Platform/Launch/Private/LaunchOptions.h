// The game executable's command line, in the engine's style. These switches and keys
// are an interface players, tools and tests script against: extend, never rename.
//   -nullrhi                  no rendering
//   -RenderOffscreen          render without a window (EGL, no display needed)
//   -windowed                 a window of -ResX by -ResY instead of full screen
//   -Screenshot=FILE.png@S    write the rendered frame at S seconds of run time (repeatable)
//   -UseFixedTimeStep -FPS=N  every frame lasts exactly 1/N s (deterministic runs)
//   -FPS=N                    without the fixed step: frames are paced to N per second
//   -ExitAfter=S              end after S seconds of run time
//   -InputScript=FILE         timed input for unattended play (see InputScript.h)
//   -DumpState=FILE           a JSON document of the run and the game's actors at exit
//   -ResX=W -ResY=H           the canvas size (default 1280 by 720)
//   -ExecCmds="name value, …" console variables set at start-up
// A bad value is logged and replaced by the fallback named in the log line.
#pragma once

#include "CoreMinimal.h"

struct FLaunchOptions
{
    bool bNullRHI = false;
    bool bFixedTimeStep = false;
    // Frames per second of the fixed step, or the pacing rate without it.
    double FPS = 60.0;
    // Seconds of run time after which the run ends; 0 or less: no limit.
    double ExitAfter = 0.0;
    FString InputScriptPath;
    FString DumpStatePath;
    int32 ResX = 1280;
    int32 ResY = 720;

    static constexpr double MaxFPS = 1000.0;
    static constexpr int32 MaxRes = 16384;

    // Reads the options from a command line; never fails: bad values fall back.
    static FLaunchOptions Parse(const TCHAR* CommandLine);
};
