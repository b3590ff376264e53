// Wall-clock time for profiling and pacing: Seconds() is monotonic since an arbitrary
// start, never goes back and is safe from any thread. Game time is not this: the world
// and the timer managers keep their own clocks advanced by the frame's delta.
#pragma once

#include "CoreTypes.h"

struct FGenericPlatformTime
{
    static double Seconds();
    // A cycle is one microsecond here; Cycles wraps after about 71 minutes.
    static uint32 Cycles();
    static uint64 Cycles64();
    static double GetSecondsPerCycle() { return 1e-6; }
    static double ToMilliseconds(uint32 CycleDiff) { return CycleDiff * 1e-3; }
    static double ToSeconds(uint32 CycleDiff) { return CycleDiff * 1e-6; }
};

using FPlatformTime = FGenericPlatformTime;
