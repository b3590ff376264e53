// Object creation and garbage collection at the scale of a loaded level.
#include "ReflectionTestTypes.h"

#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int32 NumObjects = 10000;

    void BM_NewObject(benchmark::State& State)
    {
        // Creates the class default object up front, so that the first timed pass does not pay for
        // it.
        GetDefault<UTestPart>();
        for (auto _ : State)
        {
            for (int32 Index = 0; Index < NumObjects; ++Index)
            {
                benchmark::DoNotOptimize(NewObject<UTestPart>());
            }
            // Nothing refers to the new parts, so this collection frees them all; untimed, it
            // keeps the object count from growing from pass to pass.
            State.PauseTiming();
            CollectGarbage();
            State.ResumeTiming();
        }
        State.SetItemsProcessed(State.iterations() * NumObjects);
    }
    BENCHMARK(BM_NewObject)->Unit(benchmark::kMillisecond);

    // Half of the objects are reachable through a rooted owner's array, half are not.
    void BM_CollectGarbage(benchmark::State& State)
    {
        UTestOwner* Owner = NewObject<UTestOwner>();
        Owner->AddToRoot();
        for (auto _ : State)
        {
            State.PauseTiming();
            // Drops the parts held by the pass before. The first timed collection therefore frees
            // 5000 parts, and each later one 10000: its own 5000 unheld ones and the 5000 just
            // released.
            Owner->Held.Reset();
            for (int32 Index = 0; Index < NumObjects; ++Index)
            {
                UTestPart* Part = NewObject<UTestPart>();
                if (Index % 2 == 0)
                {
                    Owner->Held.Add(Part);
                }
            }
            State.ResumeTiming();
            CollectGarbage();
        }
        // Unrooting the owner lets this collection free it with its parts, so they do not weigh on
        // the next benchmark.
        Owner->RemoveFromRoot();
        CollectGarbage();
        State.SetItemsProcessed(State.iterations() * NumObjects);
    }
    BENCHMARK(BM_CollectGarbage)->Unit(benchmark::kMillisecond);

    // A collection that frees nothing: the steady-state cost of marking.
    void BM_CollectGarbageAllReachable(benchmark::State& State)
    {
        UTestOwner* Owner = NewObject<UTestOwner>();
        Owner->AddToRoot();
        for (int32 Index = 0; Index < NumObjects; ++Index)
        {
            Owner->Held.Add(NewObject<UTestPart>());
        }
        // The object graph is built once and left alone, so each pass walks the same 10000 held
        // parts.
        for (auto _ : State)
        {
            CollectGarbage();
        }
        Owner->RemoveFromRoot();
        CollectGarbage();
        State.SetItemsProcessed(State.iterations() * NumObjects);
    }
    BENCHMARK(BM_CollectGarbageAllReachable)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
