/*
 * Fans each log message out to stderr, an optional log file and the registered devices. Messages
 * enter through VimbelLog::Write, which passes them to the single redirector and ends the process
 * after a fatal one. A recursive mutex guards the device list and the file, so a device may log
 * from within its own Serialize without deadlocking.
 */
#include "Misc/OutputDevice.h"

#include "Logging/LogMacros.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

// Goes through Get, so the redirector exists even if another unit logs before this pointer is
// initialised.
FOutputDeviceRedirector* GLog = FOutputDeviceRedirector::Get();

const TCHAR* ELogVerbosity::ToString(Type Verbosity)
{
    switch (Verbosity)
    {
    case Fatal: return TEXT("Fatal");
    case Error: return TEXT("Error");
    case Warning: return TEXT("Warning");
    case Display: return TEXT("Display");
    case Log: return TEXT("Log");
    case Verbose: return TEXT("Verbose");
    case VeryVerbose: return TEXT("VeryVerbose");
    default: return TEXT("NoLogging");
    }
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
    // Never destroyed: logging must work during static destruction too.
    static FOutputDeviceRedirector* Instance = new FOutputDeviceRedirector();
    return Instance;
}

// The list holds plain pointers and never deletes them, so a device must be removed before it is
// destroyed. Adding it twice has no further effect.
void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    if (Device)
    {
        Devices.AddUnique(Device);
    }
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    Devices.Remove(Device);
}

// Closes the previous file in either case. An empty path just stops file logging and counts as
// success; an existing file is appended to. If opening fails, file logging stays off.
bool FOutputDeviceRedirector::SetLogFile(const FString& Path)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    if (LogFile)
    {
        std::fclose(static_cast<FILE*>(LogFile));
        LogFile = nullptr;
    }
    if (Path.IsEmpty())
    {
        return true;
    }
    LogFile = std::fopen(Path.ToUtf8().c_str(), "a");
    return LogFile != nullptr;
}

void FOutputDeviceRedirector::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    if (Verbosity > MaxVerbosity)
    {
        return;
    }
    FString Line;
    if (!Category.IsNone())
    {
        Line += Category.ToString();
        Line += TEXT(": ");
    }
    // Ordinary messages go without a label: "LogCore: text", against "LogCore: Warning: text".
    if (Verbosity != ELogVerbosity::Log && Verbosity != ELogVerbosity::Display)
    {
        Line += ELogVerbosity::ToString(Verbosity);
        Line += TEXT(": ");
    }
    Line += Message;
    const std::string Utf8 = Line.ToUtf8();
    std::fprintf(stderr, "%s\n", Utf8.c_str());
    if (LogFile)
    {
        std::fprintf(static_cast<FILE*>(LogFile), "%s\n", Utf8.c_str());
    }
    for (FOutputDevice* Device : Devices)
    {
        // Devices get the bare message with its verbosity and category, not the composed line, and
        // can format it themselves.
        Device->Serialize(Message, Verbosity, Category);
    }
}

void FOutputDeviceRedirector::Flush()
{
    std::lock_guard<std::recursive_mutex> Lock(Mutex);
    ++FlushCount;
    std::fflush(stderr);
    if (LogFile)
    {
        std::fflush(static_cast<FILE*>(LogFile));
    }
    for (FOutputDevice* Device : Devices)
    {
        Device->Flush();
    }
}

namespace VimbelLog
{
    void Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
    {
        FOutputDeviceRedirector* Log = FOutputDeviceRedirector::Get();
        Log->Serialize(*Message, Verbosity, Category.GetCategoryName());
        if (Verbosity == ELogVerbosity::Fatal)
        {
            // Abort does not promise to write out buffered streams, so the last lines could be
            // lost without this. It is reached even if the verbosity limit suppressed the message.
            Log->Flush();
            std::abort();
        }
    }
}
