// Tween costs: many concurrent tweens advanced by one frame, and kills by target among many tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace suds;

// Only the tween phase of a frame runs; the frame counter moves as the engine's frame would.
void Step(Engine& engine, float dt = 1 / 60.f) {
    ++engine.time.frameCount;
    engine.tweens().Update(dt, dt);
}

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
    Step(engine);  // every tween starts (reads its start value) here
    for (auto _ : state) {
        Step(engine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tweens"] = static_cast<double>(engine.tweens().Count());
}
BENCHMARK(BM_UpdateConcurrentTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 endless float value tweens through a getter and a setter: the budget is 200 us a frame.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.log.ClearSinks();
    std::vector<float> values(n, 0.f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, float(i % 7 + 1), 1.f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    Step(engine);
    for (auto _ : state) {
        Step(engine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tweens"] = static_cast<double>(engine.tweens().Count());
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// `n` running scale tweens, two per transform. One iteration is the bounce pattern: kill one
// transform's tweens and start two new ones on it. Its cost should not grow with `n`.
void BM_KillOneTarget(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.log.ClearSinks();
    std::vector<Transform*> targets;
    for (int i = 0; i < n / 2; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        targets.push_back(t);
        Tweens::Scale(t, 2.f, 1.f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(t, 1.f, 0.5f).SetDelay(0.5f).SetLoops(-1);
    }
    Step(engine);
    size_t next = 0;
    int sinceStep = 0;
    for (auto _ : state) {
        Transform* t = targets[next];
        next = (next + 1) % targets.size();
        benchmark::DoNotOptimize(Tweens::Kill(t));
        Tweens::Scale(t, 2.f, 1.f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(t, 1.f, 0.5f).SetDelay(0.5f).SetLoops(-1);
        if (++sinceStep == 1024) {
            // A frame now and then releases the killed tweens, as the game's frames would.
            state.PauseTiming();
            Step(engine, 0);
            sinceStep = 0;
            state.ResumeTiming();
        }
    }
    state.counters["tweens"] = static_cast<double>(engine.tweens().Count());
}
BENCHMARK(BM_KillOneTarget)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Asking whether one target is tweening, among `n` tweens on other targets.
void BM_IsTweening(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.log.ClearSinks();
    std::vector<int> keys(n);
    float v = 0;
    for (int i = 0; i < n; ++i)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f).SetTarget(&keys[i]);
    int probe = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Tweens::IsTweening(&probe));
}
BENCHMARK(BM_IsTweening)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Creating and finishing short tweens: the slot reuse path.
void BM_CreateAndFinish(benchmark::State& state) {
    Engine engine;
    engine.log.ClearSinks();
    float v = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 0.f);
        Step(engine);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
