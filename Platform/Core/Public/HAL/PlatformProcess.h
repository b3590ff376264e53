// Process services: opening a web address in the desktop's browser and sleeping.
// LaunchURL accepts only http:// and https:// addresses without blanks or control
// characters; anything else is refused with a log line and an error text. The
// address is handed to the desktop's opener (xdg-open) as one argument of a directly
// started process, never through a shell, and the call does not wait for it. Tests
// install a hook that receives the accepted address instead of a browser opening.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"

// Receives the full address (URL with Parms appended) that LaunchURL would open.
DECLARE_DELEGATE_OneParam(FLaunchURLHook, const FString&);

struct FGenericPlatformProcess
{
    // Parms, when given, is appended to URL as is. Error (optional) is emptied on
    // success and holds the reason on failure.
    static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
    static bool CanLaunchURL(const TCHAR* URL);
    // While bound, LaunchURL calls the hook instead of starting the opener. Pass an
    // unbound delegate to restore the real behaviour.
    static void SetLaunchURLHook(const FLaunchURLHook& Hook);

    static void Sleep(float Seconds);
    static void SleepNoStats(float Seconds) { Sleep(Seconds); }
    static uint32 GetCurrentProcessId();
};

struct FLinuxPlatformProcess : public FGenericPlatformProcess
{
};

using FPlatformProcess = FLinuxPlatformProcess;
