// Headless frames of the real UI showcase scenes, built by the content code as a headless run builds them.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"

using namespace suds;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Steps the scene at 1/60 s a frame with the pointer at rest. "frames/s" is how many frames one
// second of this machine simulates; "realtime_x" how many seconds of play one second simulates.
void StepScene(benchmark::State& state, const char* scene) {
    Engine engine;
    engine.log.ClearSinks();
    content::RegisterScenes(engine);
    engine.screen.SetSize(540, 960);  // the headless run's default window
    engine.SetPrefs(std::make_unique<MemoryPrefs>());
    engine.random.Seed(1);
    if (!engine.LoadSceneNow(scene)) {
        state.SkipWithError("the scene could not be loaded");
        return;
    }
    // Past the first frames' Starts and any opening tweens of the panels.
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["realtime_x"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
}

void BM_UiShowcaseGameplay(benchmark::State& state) {
    StepScene(state, content::kUiShowcaseGamePlayScene);
}
BENCHMARK(BM_UiShowcaseGameplay)->Unit(benchmark::kMicrosecond);

void BM_UiShowcase(benchmark::State& state) {
    StepScene(state, content::kUiShowcaseScene);
}
BENCHMARK(BM_UiShowcase)->Unit(benchmark::kMicrosecond);

}  // namespace
