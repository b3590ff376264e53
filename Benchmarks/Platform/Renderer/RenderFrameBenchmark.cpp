// The bedroom at 1280x720 from the player's view, offscreen: scene, post process and
// HUD, finished on the device each iteration. Run with LP_NUM_THREADS set to the cores
// the software driver may use.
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
        for (auto _ : State)
        {
            Renderer.RenderFrame(*Test.GetEngine());
            glFinish();
        }
        State.counters["fps"] = benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
        State.counters["draws"] = Renderer.GetStats().DrawCalls;
    }
}

BENCHMARK(BM_RenderBedroomFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
