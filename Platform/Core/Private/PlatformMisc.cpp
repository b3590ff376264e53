/*
 * Wraps the C library and operating system for process exit, environment variables, debug output
 * and the core count, and keeps the target name. Exit requests meet in RequestExit: a forced one
 * flushes the logs and ends the process at once, any other is handed to RequestEngineExit. The
 * exit status waits in an atomic that the forced path passes to _exit and that
 * GetRequestedExitStatus reports.
 */
#include "HAL/PlatformMisc.h"

#include "Logging/LogMacros.h"
#include "Misc/CoreGlobals.h"
#include "Misc/OutputDevice.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogGenericPlatformMisc, Log, All);

namespace
{
    // Written once during static initialisation, read afterwards.
    TCHAR GTargetName[64] = {0};
    constinit std::atomic<uint8> GRequestedExitStatus{0};
}

void FGenericPlatformMisc::SetUBTTargetName(const TCHAR* InTargetName)
{
    if (!InTargetName)
    {
        GTargetName[0] = 0;
        return;
    }
    const int32 Length = FCString::Strlen(InTargetName);
    // At most 63 characters fit, because the loop below also copies the terminator.
    check(Length < static_cast<int32>(UE_ARRAY_COUNT(GTargetName)));
    for (int32 i = 0; i <= Length; ++i)
    {
        GTargetName[i] = InTargetName[i];
    }
}

const TCHAR* FGenericPlatformMisc::GetUBTTargetName()
{
    return GTargetName;
}

void FGenericPlatformMisc::RequestExit(bool Force, const TCHAR* CallSite)
{
    const TCHAR* Site = CallSite ? CallSite : TEXT("<NoCallSiteInfo>");
    UE_LOG(LogGenericPlatformMisc, Log, TEXT("FPlatformMisc::RequestExit(%d, %s)"), Force ? 1 : 0, Site);
    if (Force)
    {
        // No destructors run after this: make sure what was logged reaches its files.
        FOutputDeviceRedirector::Get()->Flush();
        // A null stream flushes every open C output stream; _exit would drop what they still
        // buffer.
        std::fflush(nullptr);
        _exit(GRequestedExitStatus.load());
    }
    RequestEngineExit(Site);
}

void FGenericPlatformMisc::RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite)
{
    // Stored before the call, because a forced RequestExit does not return.
    GRequestedExitStatus.store(ReturnCode);
    RequestExit(Force, CallSite);
}

uint8 FGenericPlatformMisc::GetRequestedExitStatus()
{
    return GRequestedExitStatus.load();
}

FString FGenericPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
    if (!VariableName || !*VariableName)
    {
        return FString();
    }
    const char* Value = std::getenv(TCHAR_TO_UTF8(VariableName));
    // An unset variable and one set to nothing both come back as an empty string.
    return Value ? FString(Value) : FString();
}

void FGenericPlatformMisc::LowLevelOutputDebugString(const TCHAR* Message)
{
    // The fixed format keeps percent signs in the message from being read as conversions.
    std::fprintf(stderr, "%s", TCHAR_TO_UTF8(Message ? Message : TEXT("")));
}

int32 FGenericPlatformMisc::NumberOfCores()
{
    const unsigned Count = std::thread::hardware_concurrency();
    // The library returns 0 when it cannot tell, so callers get at least 1.
    return Count ? static_cast<int32>(Count) : 1;
}
