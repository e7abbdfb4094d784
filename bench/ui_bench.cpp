// Headless frames of the real UI showcase scenes, built by the content code as a headless run builds them.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace suds;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A progress bar on a small world-space panel, as a runner level puts over its gates and dishes: a
// back and an inset fill, both stretched to the panel.
void AddWorldBar(int i) {
    GameObject* root = GameObject::Create("Bar");
    root->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    root->AddComponent<RectTransform>()->SetSizeDelta({120, 20});
    root->transform()->SetPosition({static_cast<float>(i % 10), 1, static_cast<float>(i / 10)});
    root->transform()->SetLocalScale(Vec3(0.01f));
    for (float inset : {0.f, 4.f}) {
        GameObject* part = GameObject::Create(inset > 0 ? "Fill" : "Back", root->transform());
        part->AddComponent<RectTransform>()->StretchToParent(inset, inset, inset, inset);
        part->AddComponent<Image>()->fillAmount = 0.5f;
    }
}

// Steps the scene at 1/60 s a frame, the pointer at rest or, with `sweep`, hovering across the screen
// (over the panels and buttons, never pressing), with `worldBars` idle world-space bars beside it.
// "frames/s" is how many frames one second of this machine simulates; "realtime_x" how many seconds
// of play one second simulates.
void StepScene(benchmark::State& state, const char* scene, bool sweep = false, int worldBars = 0) {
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
    for (int i = 0; i < worldBars; ++i) AddWorldBar(i);
    // Past the first frames' Starts and any opening tweens of the panels.
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);
    PointerFrame pointer;
    int frame = 0;
    for (auto _ : state) {
        if (sweep) {
            ++frame;
            pointer.position = {static_cast<float>(frame * 7 % 540), static_cast<float>(frame * 3 % 960)};
        }
        engine.Step(kFrame, pointer);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["realtime_x"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
}

void BM_UiShowcaseGameplay(benchmark::State& state) {
    StepScene(state, content::kUiShowcaseGamePlayScene);
}
BENCHMARK(BM_UiShowcaseGameplay)->Unit(benchmark::kMicrosecond);

void BM_UiShowcaseGameplayHover(benchmark::State& state) {
    StepScene(state, content::kUiShowcaseGamePlayScene, true);
}
BENCHMARK(BM_UiShowcaseGameplayHover)->Unit(benchmark::kMicrosecond);

// The gameplay panel with 0 or 200 idle world-space bars: nothing draws them, so they should cost
// (almost) nothing per frame.
void BM_UiShowcaseGameplayWorldBars(benchmark::State& state) {
    StepScene(state, content::kUiShowcaseGamePlayScene, false, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_UiShowcaseGameplayWorldBars)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiShowcase(benchmark::State& state) {
    StepScene(state, content::kUiShowcaseScene);
}
BENCHMARK(BM_UiShowcase)->Unit(benchmark::kMicrosecond);

}  // namespace
