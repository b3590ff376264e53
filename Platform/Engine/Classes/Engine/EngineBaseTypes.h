// Tick functions and the small enums of the frame loop, the viewport and input.
// A tick function here is a record of whether and when an actor or component ticks:
// the world walks its actors in spawn order and asks each record IsTickFunctionEnabled()
// (there is no separate scheduler). bCanEverTick is a class setting fixed in the
// constructor; the enabled state may change at any time and takes effect next frame.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class AActor;
class UActorComponent;

enum ELevelTick
{
    LEVELTICK_TimeOnly = 0,
    LEVELTICK_ViewportsOnly = 1,
    LEVELTICK_All = 2,
    LEVELTICK_PauseTick = 3,
};

enum ETickingGroup
{
    TG_PrePhysics,
    TG_StartPhysics,
    TG_DuringPhysics,
    TG_EndPhysics,
    TG_PostPhysics,
    TG_PostUpdateWork,
    TG_LastDemotable,
    TG_NewlySpawned,
    TG_MAX,
};

struct FTickFunction
{
    ETickingGroup TickGroup = TG_PrePhysics;
    ETickingGroup EndTickGroup = TG_PrePhysics;
    bool bTickEvenWhenPaused = false;
    // Class setting: without it the tick function never runs, whatever is enabled.
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    bool bAllowTickOnDedicatedServer = true;
    bool bHighPriority = false;
    // Seconds between ticks; 0 ticks every frame.
    float TickInterval = 0.0f;

    virtual ~FTickFunction() = default;

    void SetTickFunctionEnable(bool bInEnabled) { bTickEnabled = bInEnabled; }
    bool IsTickFunctionEnabled() const { return bTickEnabled; }
    // True when the function would run this frame: it can tick and is enabled.
    bool ShouldTick() const { return bCanEverTick && bTickEnabled; }
    void SetTickGroup(ETickingGroup InGroup) { TickGroup = InGroup; }

    // Counts DeltaSeconds towards TickInterval. True when the function runs this frame;
    // OutDeltaSeconds is then the time since it last ran.
    bool AdvanceInterval(float DeltaSeconds, float& OutDeltaSeconds)
    {
        if (TickInterval <= 0.0f)
        {
            OutDeltaSeconds = DeltaSeconds;
            return true;
        }
        TimeSinceLastRun += DeltaSeconds;
        if (TimeSinceLastRun + 1.e-6f < TickInterval)
        {
            return false;
        }
        OutDeltaSeconds = TimeSinceLastRun;
        TimeSinceLastRun = 0.0f;
        return true;
    }

    // Called when the owner begins ticking (registration): applies bStartWithTickEnabled.
    void RegisterTickFunction()
    {
        bTickEnabled = bStartWithTickEnabled;
        bRegistered = true;
    }
    void UnRegisterTickFunction() { bRegistered = false; }
    bool IsTickFunctionRegistered() const { return bRegistered; }

private:
    float TimeSinceLastRun = 0.0f;
    bool bTickEnabled = true;
    bool bRegistered = false;
};

struct FActorTickFunction : public FTickFunction
{
    AActor* Target = nullptr;
};

struct FActorComponentTickFunction : public FTickFunction
{
    UActorComponent* Target = nullptr;
};

// How the mouse is held inside the game viewport.
enum class EMouseLockMode : uint8
{
    DoNotLock,
    LockOnCapture,
    LockAlways,
    LockInFullscreen,
};

enum class EMouseCaptureMode : uint8
{
    NoCapture,
    CapturePermanently,
    CapturePermanently_IncludingInitialMouseDown,
    CaptureDuringMouseDown,
    CaptureDuringRightMouseDown,
};

namespace EWorldType
{
    enum Type
    {
        None,
        Game,
        Editor,
        PIE,
        EditorPreview,
        GamePreview,
        GameRPC,
        Inactive,
    };
}

enum ETravelType
{
    TRAVEL_Absolute,
    TRAVEL_Partial,
    TRAVEL_Relative,
    TRAVEL_MAX,
};
