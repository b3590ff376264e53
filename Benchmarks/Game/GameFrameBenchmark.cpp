// The game's frame cost, headless: one steady frame of the Bedroom level (room,
// sleeper, mosquito, controller, HUD), and a whole 60-second match at a fixed 60 fps.
// The "allocs/frame" counter is the number of FMemory allocations per steady frame,
// which must stay 0 once the level runs.
#include "CoreMinimal.h"
#include "HAL/UnrealMemory.h"
#include "TestWorld.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int32 WarmUpFrames = 120;
    constexpr int32 MatchFrames = 60 * 60;
}

static void BM_BedroomFrame(benchmark::State& State)
{
    FTestWorld Test(TEXT("Bedroom"));
    Test.Tick(WarmUpFrames);
    const uint64 AllocationsBefore = FMemory::GetAllocationCount();
    int64 Frames = 0;
    for (auto _ : State)
    {
        Test.Tick(1);
        ++Frames;
    }
    const uint64 Allocations = FMemory::GetAllocationCount() - AllocationsBefore;
    State.counters["allocs/frame"] = Frames > 0 ? static_cast<double>(Allocations) / static_cast<double>(Frames) : 0.0;
}
BENCHMARK(BM_BedroomFrame)->Unit(benchmark::kMicrosecond);

static void BM_WholeMatchSixtySeconds(benchmark::State& State)
{
    for (auto _ : State)
    {
        FTestWorld Test(TEXT("Bedroom"));
        Test.Tick(MatchFrames);
    }
    State.counters["frames"] = MatchFrames;
}
BENCHMARK(BM_WholeMatchSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
