// Platform services that fit nowhere else: the build target's name, the request to
// exit and environment variables. RequestExit(false) is the orderly way out: it only
// sets the engine's exit request (see Misc/CoreGlobals.h) and returns; the engine
// loop then shuts down. RequestExit(true) flushes the log and ends the process at
// once, without destructors; use it only when an orderly exit is impossible.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct FGenericPlatformMisc
{
    // Set at static initialisation by the primary game module.
    static void SetUBTTargetName(const TCHAR* InTargetName);
    // Empty until a primary game module has set it.
    static const TCHAR* GetUBTTargetName();

    static void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
    // As RequestExit; the status becomes the process's exit code.
    static void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
    // The status of the latest RequestExitWithStatus (0 when none was given).
    static uint8 GetRequestedExitStatus();

    static FString GetEnvironmentVariable(const TCHAR* VariableName);
    static void LowLevelOutputDebugString(const TCHAR* Message);
    static int32 NumberOfCores();
};

struct FLinuxPlatformMisc : public FGenericPlatformMisc
{
};

using FPlatformMisc = FLinuxPlatformMisc;
