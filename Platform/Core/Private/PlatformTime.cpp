/*
 * Reads the steady clock, which never runs backwards. Seconds counts from the clock's own epoch,
 * while both Cycles methods count microseconds from their first use, so the two scales cannot be
 * mixed.
 */
#include "HAL/PlatformTime.h"

#include <chrono>

namespace
{
    uint64 MicrosecondsSinceStart()
    {
        using FClock = std::chrono::steady_clock;
        static const FClock::time_point Start = FClock::now();
        const auto Elapsed = std::chrono::duration_cast<std::chrono::microseconds>(FClock::now() - Start);
        return static_cast<uint64>(Elapsed.count());
    }
}

double FGenericPlatformTime::Seconds()
{
    using FClock = std::chrono::steady_clock;
    return std::chrono::duration<double>(FClock::now().time_since_epoch()).count();
}

uint32 FGenericPlatformTime::Cycles()
{
    // Wraps after 2^32 microseconds, about 71 minutes; unsigned subtraction still gives right
    // differences for shorter spans.
    return static_cast<uint32>(MicrosecondsSinceStart());
}

uint64 FGenericPlatformTime::Cycles64()
{
    return MicrosecondsSinceStart();
}
