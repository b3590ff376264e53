// Output devices receive log lines. GLog is the redirector that every UE_LOG goes
// through; it writes to stderr (and to a log file when one is opened) and to any
// device added at run time, so tests can capture what was logged.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <mutex>

class FOutputDevice
{
public:
    virtual ~FOutputDevice() = default;
    virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
    virtual void Flush() {}
    void Log(const TCHAR* Message) { Serialize(Message, ELogVerbosity::Log, NAME_None); }
};

class FOutputDeviceRedirector : public FOutputDevice
{
public:
    static FOutputDeviceRedirector* Get();

    void AddOutputDevice(FOutputDevice* Device);
    void RemoveOutputDevice(FOutputDevice* Device);
    // Also writes every line to this file (appending); an empty path closes it.
    bool SetLogFile(const FString& Path);
    // Lines below this verbosity are dropped before they reach any device.
    void SetMaxVerbosity(ELogVerbosity::Type Verbosity) { MaxVerbosity = Verbosity; }

    void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;
    void Flush() override;
    int32 GetFlushCount() const { return FlushCount; }

private:
    std::recursive_mutex Mutex;
    TArray<FOutputDevice*> Devices;
    void* LogFile = nullptr;
    ELogVerbosity::Type MaxVerbosity = ELogVerbosity::Log;
    int32 FlushCount = 0;
};

extern FOutputDeviceRedirector* GLog;
