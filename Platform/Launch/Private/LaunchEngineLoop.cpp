/*
 * Runs a whole game session: reads the options, checks the input script, starts the modules and
 * the engine, loops over frames and writes the state dump at the end. A rejected script returns 2
 * before the modules start; a completed run returns 0. Stats.RunTime is the session's clock, the
 * sum of the frame deltas, and the exit test, the script and the renderer all go by it, not by
 * wall time.
 */
#include "LaunchEngineLoop.h"

#include "Engine/Engine.h"
#include "Engine/GameEngine.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "InputScript.h"
#include "InputScriptPlayer.h"
#include "LaunchOptions.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreGlobals.h"
#include "Misc/OutputDevice.h"
#include "Modules/ModuleManager.h"
#include "StateDump.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#if WITH_VIMBEL_RENDERER
#include "GameFrontend.h"
#endif

#include <chrono>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogLaunch, Log, All);

namespace
{
    // A real-time frame longer than this is cut: a stall (a debugger, a slow disk) must not
    // become one giant step.
    constexpr double MaxRealFrameSeconds = 0.25;
}

int32 FEngineLoop::Run(int32 ArgC, char** ArgV)
{
    // Has to come first, because the options, the renderer front end and the console variables
    // below read the stored command line.
    FCommandLine::Set(*FCommandLine::BuildFromArgV(nullptr, ArgC, ArgV, nullptr));
    const FLaunchOptions Options = FLaunchOptions::Parse(FCommandLine::Get());

    FInputScript Script;
    if (!Options.InputScriptPath.IsEmpty())
    {
        FString Error;
        if (!FInputScript::LoadFromFile(Options.InputScriptPath, Script, Error))
        {
            UE_LOG(LogLaunch, Error, TEXT("Input script rejected, not starting: %s"), *Error);
            GLog->Flush();
            return 2;
        }
        if (!FInputScriptPlayer::ValidateKeys(Script, Error))
        {
            // The message from ValidateKeys lacks the file path, which LoadFromFile puts in its
            // own, so it is added here.
            UE_LOG(LogLaunch, Error, TEXT("Input script rejected, not starting: %s: %s"), *Options.InputScriptPath, *Error);
            GLog->Flush();
            return 2;
        }
        UE_LOG(LogLaunch, Log, TEXT("Input script %s: %d events"), *Options.InputScriptPath, Script.GetEvents().Num());
    }
    FInputScriptPlayer ScriptPlayer;
#if WITH_VIMBEL_RENDERER
    // May be null, so the uses below test it.
    std::unique_ptr<FGameFrontend> Frontend = FGameFrontend::Create(FCommandLine::Get(), Options.ResX, Options.ResY);
#else
    if (!Options.bNullRHI)
    {
        UE_LOG(LogLaunch, Display, TEXT("No renderer in this build: running without one (as -nullrhi)."));
    }
#endif

    FModuleManager::Get().StartupModules();
    // After the modules, so variables they register at start-up can be set too.
    IConsoleManager::Get().ApplyExecCmds(FCommandLine::Get());
    InitializeAllClassDefaultObjects();

    UGameEngine* Engine = NewObject<UGameEngine>(GetTransientPackage(), UGameEngine::StaticClass(), FName(TEXT("GameEngine")));
    // A raw pointer does not keep an object alive; being in the root set stops garbage collection
    // from destroying the engine.
    Engine->AddToRoot();
    GEngine = Engine;
    // Set before Init and Start, so both already run with the requested canvas size.
    Engine->SetCanvasSize(Options.ResX, Options.ResY);
    Engine->Init();
#if WITH_VIMBEL_RENDERER
    if (Frontend)
    {
        Frontend->Attach(*Engine);
    }
#endif
    Engine->Start();

    FRunStats Stats;
    // Parsing keeps FPS between 1 and 1000, so this cannot divide by zero; 60 gives about 0.0167
    // s.
    const double FixedDelta = 1.0 / Options.FPS;
    auto LastFrame = std::chrono::steady_clock::now();
    while (true)
    {
        // Tested at the top of the loop, so a request made during a tick still lets that frame
        // render and be counted. It also takes precedence over ExitAfter when both apply.
        if (IsEngineExitRequested())
        {
            Stats.EndReason = TEXT("ExitRequested");
            Stats.ExitRequestedBy = GetEngineExitRequestReason();
            break;
        }
        // The small tolerance absorbs rounding: sixty steps of 1/60 may add up to just under 1,
        // which would cost an extra frame.
        if (Options.ExitAfter > 0.0 && Stats.RunTime >= Options.ExitAfter - 1e-9)
        {
            Stats.EndReason = TEXT("ExitAfter");
            break;
        }

        double Delta = FixedDelta;
        if (!Options.bFixedTimeStep)
        {
            const auto Now = std::chrono::steady_clock::now();
            double Elapsed = std::chrono::duration<double>(Now - LastFrame).count();
            // Sleeps for the rest of the frame: at 60 FPS with 10 ms used, about 6.7 ms. The time
            // is then measured again, as a sleep can overrun.
            if (Elapsed < FixedDelta)
            {
                FPlatformProcess::Sleep(static_cast<float>(FixedDelta - Elapsed));
                Elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - LastFrame).count();
            }
            LastFrame = std::chrono::steady_clock::now();
            // The part cut off is dropped and not caught up later: a stall of 3 s advances the
            // game by 0.25 s.
            Delta = std::fmin(Elapsed, MaxRealFrameSeconds);
        }

#if WITH_VIMBEL_RENDERER
        if (Frontend)
        {
            Frontend->PumpEvents(*Engine);
        }
#endif
        // Input goes in before the tick, so the tick can act on it. The time passed is that of the
        // frame's start, so events at 0 arrive before the first tick.
        ScriptPlayer.PlayFrame(*Engine, Script, Stats.RunTime);
        Engine->Tick(static_cast<float>(Delta));
        Stats.RunTime += Delta;
#if WITH_VIMBEL_RENDERER
        if (Frontend)
        {
            Frontend->RenderFrame(*Engine, Stats.RunTime);
        }
#endif
        ++Stats.Frames;
        ++GFrameCounter;
    }

#if WITH_VIMBEL_RENDERER
    if (Frontend)
    {
        Frontend->Finish(Stats.RunTime);
    }
#endif
    Stats.LevelLoads = Engine->GetLevelLoadCount();
    // Written before PreExit, while the world and its actors can still be read.
    if (!Options.DumpStatePath.IsEmpty())
    {
        FStateDump::Write(Options.DumpStatePath, *Engine, Stats);
    }
    UE_LOG(LogLaunch, Log, TEXT("Run ended (%s) after %lld frames, %.3f s"), *Stats.EndReason,
        static_cast<long long>(Stats.Frames), Stats.RunTime);
    Engine->PreExit();
    GLog->Flush();
    return 0;
}
