// FEngineLoop: boots the engine, loads the default map and runs frames until the run
// ends: -ExitAfter's run time has passed, or something requested an orderly exit
// (FPlatformMisc::RequestExit). Each frame first hands the input script's due events
// to the player's input, then ticks the engine. At exit the -DumpState document is
// written. Run() returns the process exit code: 0 for a normal end, 2 when the run
// refused to start (a bad input script).
#pragma once

#include "CoreMinimal.h"

class FEngineLoop
{
public:
    int32 Run(int32 ArgC, char** ArgV);
};
