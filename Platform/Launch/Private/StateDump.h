// The -DumpState JSON document: how the run went, and for the game mode and every actor
// of the game's own classes (script package /Script/VimbelSimulator) its class, name,
// location, rotation, every reflected property that is a scalar, enum or vector, and
// the result of every reflected BlueprintPure function, all read through the
// reflection registry. Tools and tests script against its shape: extend, never reshape.
//   { "run": { "frames", "runTime", "levelLoads", "endReason", "exitRequestedBy", "level" },
//     "gameMode": { actor },
//     "actors": [ { "class", "name", "location": [x, y, z], "rotation": [pitch, yaw, roll],
//                   "properties": { name: value }, "functions": { name: value } } ] }
#pragma once

#include "CoreMinimal.h"

class UGameEngine;

struct FRunStats
{
    int64 Frames = 0;
    double RunTime = 0.0;
    int32 LevelLoads = 0;
    // "ExitAfter" or "ExitRequested".
    FString EndReason;
    // Who asked for the exit, when something did.
    FString ExitRequestedBy;
};

struct FStateDump
{
    static bool Write(const FString& Path, UGameEngine& Engine, const FRunStats& Stats);
};
