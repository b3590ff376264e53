// The bedroom at 1280x720 from the player's view, offscreen: scene, post process and
// HUD, finished on the device each iteration. Run with LP_NUM_THREADS set to the cores
// the software driver may use. "allocs/frame" counts the engine's own allocations (the
// driver's are its own business) and must stay 0.
#include "CanvasTypes.h"
#include "Engine/Canvas.h"
#include "GameRenderer.h"
#include "RenderContext.h"
#include "TestWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

namespace
{
    void BM_RenderBedroomFrame(benchmark::State& State)
    {
        FString Error;
        std::unique_ptr<FRenderContext> Context = FRenderContext::CreateOffscreen(Error);
        if (!Context)
        {
            State.SkipWithError(TCHAR_TO_UTF8(*Error));
            return;
        }
        FGameRenderer Renderer;
        if (!Renderer.Initialize(*Context))
        {
            State.SkipWithError("the renderer did not initialise");
            return;
        }
        FTestWorld Test(TEXT("Bedroom"));
        Test.GetEngine()->SetCanvasSize(1280, 720);
        Test.Tick(30);
        Renderer.RenderFrame(*Test.GetEngine());
        const uint64 AllocationsBefore = FMemory::GetAllocationCount();
        for (auto _ : State)
        {
            Renderer.RenderFrame(*Test.GetEngine());
            glFinish();
        }
        const uint64 Allocations = FMemory::GetAllocationCount() - AllocationsBefore;
        State.counters["allocs/frame"] =
            static_cast<double>(Allocations) / static_cast<double>(FMath::Max<int64>(State.iterations(), 1));
        State.counters["fps"] = benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
        State.counters["draws"] = Renderer.GetStats().DrawCalls;
        State.counters["triangles"] = Renderer.GetStats().Triangles;
    }
}

BENCHMARK(BM_RenderBedroomFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
