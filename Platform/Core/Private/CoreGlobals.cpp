/*
 * Holds the frame counter, the editor flag and the record of requests to exit the engine.
 * RequestEngineExit stores the reason, raises the count and sets the flag last with release
 * ordering, so a thread that sees the flag also sees a request's count and reason, unless a reset
 * comes between.
 */
#include "Misc/CoreGlobals.h"

#include "Logging/LogMacros.h"

#include <atomic>
#include <mutex>

uint64 GFrameCounter = 0;
bool GIsEditor = false;

namespace
{
    constinit std::atomic<bool> GExitRequested{false};
    constinit std::atomic<int32> GExitRequestCount{0};

    struct FExitReason
    {
        std::mutex Mutex;
        FString Text;
    };

    FExitReason& ExitReason()
    {
        // Allocated once and never freed, so it can still be used during static destruction.
        static FExitReason* Instance = new FExitReason();
        return *Instance;
    }
}

bool IsEngineExitRequested()
{
    return GExitRequested.load(std::memory_order_acquire);
}

void RequestEngineExit(const TCHAR* ReasonString)
{
    const TCHAR* Reason = ReasonString && *ReasonString ? ReasonString : TEXT("<no reason given>");
    UE_LOG(LogCore, Log, TEXT("Engine exit requested (reason: %s)"), Reason);
    {
        FExitReason& Record = ExitReason();
        std::lock_guard<std::mutex> Lock(Record.Mutex);
        // Each request overwrites the last: after two requests the count is 2 and the reason is
        // the second one's.
        Record.Text = Reason;
    }
    GExitRequestCount.fetch_add(1, std::memory_order_relaxed);
    GExitRequested.store(true, std::memory_order_release);
}

void RequestEngineExit(const FString& ReasonString)
{
    RequestEngineExit(*ReasonString);
}

int32 GetEngineExitRequestCount()
{
    return GExitRequestCount.load(std::memory_order_relaxed);
}

FString GetEngineExitRequestReason()
{
    FExitReason& Record = ExitReason();
    std::lock_guard<std::mutex> Lock(Record.Mutex);
    return Record.Text;
}

void ResetEngineExitRequest()
{
    {
        FExitReason& Record = ExitReason();
        std::lock_guard<std::mutex> Lock(Record.Mutex);
        Record.Text.Reset();
    }
    GExitRequestCount.store(0, std::memory_order_relaxed);
    GExitRequested.store(false, std::memory_order_release);
}
