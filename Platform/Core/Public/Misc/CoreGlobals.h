// Process-wide engine state. The exit request is how anything asks the engine to end
// its loop in order: RequestEngineExit sets the flag (thread-safe) and remembers who
// asked; the launcher's loop polls IsEngineExitRequested once per frame and shuts
// down. Nothing here ends the process by itself. GFrameCounter is advanced by the
// engine loop once per frame; the timer managers use it to tell whether they already
// ticked this frame.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// The project's name; defined by IMPLEMENT_PRIMARY_GAME_MODULE in the game module.
extern CORE_API TCHAR GInternalProjectName[64];

extern CORE_API uint64 GFrameCounter;
extern CORE_API bool GIsEditor;

CORE_API bool IsEngineExitRequested();
CORE_API void RequestEngineExit(const TCHAR* ReasonString);
CORE_API void RequestEngineExit(const FString& ReasonString);

// How many exit requests were made since start-up (or the last reset), and the reason
// given with the latest one.
CORE_API int32 GetEngineExitRequestCount();
CORE_API FString GetEngineExitRequestReason();
// Clears the request: for tests, and for a launcher that runs several sessions.
CORE_API void ResetEngineExitRequest();
