// Tween update cost: many concurrent tweens advanced by one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace suds;

// 10,000 endless tweens (so none finishes while the benchmark runs), a mix of transform moves,
// scales, jumps and value tweens, as a busy runner level would have.
void BM_UpdateConcurrentTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.log.ClearSinks();
    std::vector<float> values(n / 4 + 1, 0.f);
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        Tween tw;
        switch (i % 4) {
            case 0:
                tw = Tweens::Move(t, Vec3(float(i), 1, 2), 1.f);
                break;
            case 1:
                tw = Tweens::Scale(t, 2.f, 0.5f);
                break;
            case 2:
                tw = Tweens::Jump(t, Vec3(1, 0, float(i)), 2, 2, 0.75f);
                break;
            default: {
                float* v = &values[i / 4];
                tw = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, 1.f);
            }
        }
        tw.SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = engine.tweens();
    // Only the tween phase of a frame runs; the frame counter moves as the engine's frame would.
    ++engine.time.frameCount;
    tweens.Update(1 / 60.f, 1 / 60.f);  // every tween starts (reads its start value) here
    for (auto _ : state) {
        ++engine.time.frameCount;
        tweens.Update(1 / 60.f, 1 / 60.f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tweens"] = static_cast<double>(tweens.Count());
}
BENCHMARK(BM_UpdateConcurrentTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and finishing short tweens: the slot reuse path.
void BM_CreateAndFinish(benchmark::State& state) {
    Engine engine;
    engine.log.ClearSinks();
    float v = 0;
    TweenManager& tweens = engine.tweens();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.f);
        ++engine.time.frameCount;
        tweens.Update(1 / 60.f, 1 / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
