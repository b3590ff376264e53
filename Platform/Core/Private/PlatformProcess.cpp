/*
 * Opens web addresses through a hook or xdg-open, and wraps sleeping and the process id. LaunchURL
 * joins the address and its parameters, checks the result with IsWebAddress, then hands it to the
 * hook if one is bound and otherwise starts xdg-open. The hook is shared state behind a mutex.
 * Failures go through Fail, which logs them and fills the caller's error string if there is one.
 */
#include "HAL/PlatformProcess.h"

#include "Logging/LogMacros.h"

#include <chrono>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

DEFINE_LOG_CATEGORY_STATIC(LogHAL, Log, All);

namespace
{
    struct FLaunchURLState
    {
        std::mutex Mutex;
        FLaunchURLHook Hook;
    };

    FLaunchURLState& LaunchURLState()
    {
        // Allocated once and never deleted, so the mutex and hook stay usable while static
        // destructors run.
        static FLaunchURLState* Instance = new FLaunchURLState();
        return *Instance;
    }

    bool StartsWithNoCase(const FString& Text, const TCHAR* Prefix)
    {
        return Text.StartsWith(FString(Prefix), ESearchCase::IgnoreCase);
    }

    // An http(s) address with a host and nothing a browser or opener could misread.
    bool IsWebAddress(const FString& Address)
    {
        int32 HostStart = 0;
        if (StartsWithNoCase(Address, TEXT("https://")))
        {
            HostStart = 8;
        }
        else if (StartsWithNoCase(Address, TEXT("http://")))
        {
            HostStart = 7;
        }
        else
        {
            return false;
        }
        if (Address.Len() <= HostStart || Address[HostStart] == L'/' || Address[HostStart] == L'?' ||
            Address[HostStart] == L'#')
        {
            return false;
        }
        for (const TCHAR C : Address)
        {
            // Refuses control characters, the space, DEL and wider Unicode whitespace anywhere in
            // the address.
            if (C <= 0x20 || C == 0x7F || FChar::IsWhitespace(C))
            {
                return false;
            }
        }
        return true;
    }

    FString ComposeAddress(const TCHAR* URL, const TCHAR* Parms)
    {
        FString Address(URL ? URL : TEXT(""));
        if (Parms)
        {
            // Appended as given, with no separator, so Parms must bring its own '?' or '&'.
            Address += Parms;
        }
        return Address;
    }

    void Fail(FString* Error, const FString& Reason)
    {
        UE_LOG(LogHAL, Warning, TEXT("LaunchURL: %s"), *Reason);
        if (Error)
        {
            *Error = Reason;
        }
    }
}

bool FGenericPlatformProcess::CanLaunchURL(const TCHAR* URL)
{
    // Judges the URL alone. LaunchURL can still refuse it when Parms adds, say, a space.
    return URL && IsWebAddress(FString(URL));
}

void FGenericPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
    const FString Address = ComposeAddress(URL, Parms);
    if (!IsWebAddress(Address))
    {
        Fail(Error, FString::Printf(TEXT("refused to open '%s': only http:// and https:// addresses are opened"),
            *Address));
        return;
    }
    if (Error)
    {
        // Past the check the error is emptied, so a message left from an earlier call is not taken
        // for a new failure.
        Error->Reset();
    }

    FLaunchURLHook Hook;
    {
        FLaunchURLState& State = LaunchURLState();
        std::lock_guard<std::mutex> Lock(State.Mutex);
        // Copied under the lock and run after it is released, so a hook may itself call
        // SetLaunchURLHook without deadlock.
        Hook = State.Hook;
    }
    if (Hook.IsBound())
    {
        Hook.Execute(Address);
        return;
    }

    const std::string Utf8Address = Address.ToUtf8();
    char Opener[] = "xdg-open";
    // The address is a single argument and no shell is involved, so characters such as '&' or ';'
    // reach the opener unchanged.
    char* Argv[] = {Opener, const_cast<char*>(Utf8Address.c_str()), nullptr};
    pid_t Child = 0;
    const int Result = posix_spawnp(&Child, Opener, nullptr, nullptr, Argv, environ);
    // posix_spawnp returns the error number itself. Zero means the child was started, not that the
    // address was opened.
    if (Result != 0)
    {
        Fail(Error, FString::Printf(TEXT("could not start xdg-open for '%s' (error %d)"), *Address, Result));
        return;
    }
    UE_LOG(LogHAL, Log, TEXT("LaunchURL: opening '%s'"), *Address);
    // Reap the opener when it ends so that no zombie is left; nobody waits for it.
    std::thread([Child]() { waitpid(Child, nullptr, 0); }).detach();
}

void FGenericPlatformProcess::SetLaunchURLHook(const FLaunchURLHook& Hook)
{
    FLaunchURLState& State = LaunchURLState();
    std::lock_guard<std::mutex> Lock(State.Mutex);
    State.Hook = Hook;
}

void FGenericPlatformProcess::Sleep(float Seconds)
{
    // Zero, negative and NaN values fail this test and just give up the time slice.
    if (Seconds > 0.f)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
    }
    else
    {
        std::this_thread::yield();
    }
}

uint32 FGenericPlatformProcess::GetCurrentProcessId()
{
    return static_cast<uint32>(getpid());
}
