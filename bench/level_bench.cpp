// Runner levels: loading each shipped level, and whole levels played headless by the autoplay bot.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/bots/RunnerBot.h"
#include "content/GameScenes.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

using namespace suds;

namespace {

constexpr float kFrame = 1.f / 60.f;

std::unique_ptr<Engine> MakeEngine() {
    auto engine = std::make_unique<Engine>();
    engine->log.ClearSinks();
    content::RegisterScenes(*engine);
    engine->screen.SetSize(540, 960);
    engine->SetPrefs(std::make_unique<MemoryPrefs>());
    engine->random.Seed(1);
    return engine;
}

// One load of "Level N" (the scene's build and its first frame) per iteration, the levels in turn.
// The level files are read once per run, as in the game.
void BM_LoadRunnerLevel(benchmark::State& state) {
    auto engine = MakeEngine();
    const std::string scene = "Level " + std::to_string(state.range(0));
    engine->LoadSceneNow(scene);  // the file is read here, as at the level's first load in a run
    for (auto _ : state) {
        if (!engine->LoadSceneNow(scene)) {
            state.SkipWithError("the level could not be loaded");
            return;
        }
        engine->Step(kFrame);
    }
}
BENCHMARK(BM_LoadRunnerLevel)->DenseRange(1, content::kRunnerLevelCount)->Unit(benchmark::kMillisecond);

// Level N from the title screen to its completed panel, played by the runner bot through the pointer.
// "realtime_x" is how many seconds of play one second of this machine simulates.
void BM_PlayRunnerLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        engine->prefs().SetInt(Data::Level, level);
        auto bot = app::MakeRunnerBot(1);
        engine->LoadSceneNow("Level " + std::to_string(level));
        state.ResumeTiming();
        int frames = 0;
        for (; frames < 60 * 240 && !PanelManager::IsPanelActive<LevelCompletedPanel>(); ++frames)
            engine->Step(kFrame, bot->Next(*engine));
        simulated += frames * kFrame;
        if (!PanelManager::IsPanelActive<LevelCompletedPanel>()) {
            state.SkipWithError("the bot did not finish the level");
            return;
        }
    }
    state.counters["realtime_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayRunnerLevel)->DenseRange(1, content::kRunnerLevelCount)->Unit(benchmark::kMillisecond);

}  // namespace
