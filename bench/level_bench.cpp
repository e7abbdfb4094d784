// Runner levels: loading each shipped level, and whole levels played headless by the autoplay bot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/bots/FridgeBot.h"
#include "app/bots/RunnerBot.h"
#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"
#include "content/VariablesLoader.h"
#include "core/Data.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Prefs.h"
#include "runner/PlayerController.h"
#include "runner/Throwable.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

using namespace suds;

// Every allocation of the program is counted, so a benchmark can tell whether its frames allocate.
// (The replaced operators pair malloc with free; the compiler's pairing check can't see that.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.f / 60.f;

std::unique_ptr<Engine> MakeEngine() {
    auto engine = std::make_unique<Engine>();
    engine->log.ClearSinks();
    content::RegisterScenes(*engine);
    engine->screen.SetSize(540, 960);
    engine->SetPrefs(std::make_unique<MemoryPrefs>());
    engine->random.Seed(1);
    // A run makes its sounds once, at the first level that plays them; each benchmark's engine
    // is fresh, so they are made here, outside the timed part.
    for (const std::string& clip : AudioClipLibrary::Names()) engine->audio().clips().Get(clip);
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

// The last runner level laid `times` as long: its first stretch (the gates, soap blocks and
// obstacles of the first 160 m, track curve and all) repeated, and what follows it (the machine, the
// dishes, the end field) moved on by as much. The player meets the same density of things for
// longer, so a frame should cost what the 1x level's does: what lies far ahead or behind is not
// worked on. "us_per_frame" is the whole run's time over its frames.
constexpr float kRepeatedStretch = 160;
content::LevelLayout LongLevel(const content::LevelLayout& base, int times) {
    content::LevelLayout out = base;
    const float extra = kRepeatedStretch * static_cast<float>(times - 1);
    auto repeat = [&](auto& list) {
        const auto original = list;
        for (auto& item : list)
            if (item.d >= kRepeatedStretch) item.d += extra;
        for (int i = 1; i < times; ++i)
            for (auto item : original)
                if (item.d < kRepeatedStretch) {
                    item.d += kRepeatedStretch * static_cast<float>(i);
                    list.push_back(item);
                }
    };
    repeat(out.gates);
    repeat(out.doubleGates);
    repeat(out.obstacles);
    repeat(out.soapBlocks);
    repeat(out.stackables);
    repeat(out.dishes);
    out.trackPoints.clear();
    for (int i = 0; i < times; ++i)
        for (const Vec3& p : base.trackPoints)
            if (p.z < kRepeatedStretch) out.trackPoints.push_back({p.x, p.y, p.z + kRepeatedStretch * i});
    for (const Vec3& p : base.trackPoints)
        if (p.z >= kRepeatedStretch) out.trackPoints.push_back({p.x, p.y, p.z + extra});
    if (out.machine.present) out.machine.d += extra;
    out.end.d += extra;
    return out;
}

void BM_PlayLongLevel(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    const int level = content::kRunnerLevelCount;
    const auto base = content::LevelLayout::Load(content::LevelLayout::PathForLevel(level));
    if (!base) {
        state.SkipWithError("the level could not be read");
        return;
    }
    const content::LevelLayout layout = LongLevel(*base, times);
    auto variables = std::make_shared<RunVariables>();
    double simulated = 0, wall = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        engine->scenes.RegisterDeveloperScene(
            "Long Level", [&](Scene&) { content::BuildLevelScene(variables->Get(), layout); });
        engine->prefs().SetInt(Data::Level, level);
        auto bot = app::MakeRunnerBot(1);
        engine->LoadSceneNow("Long Level");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        int n = 0;
        for (; n < 60 * 600 && !PanelManager::IsPanelActive<LevelCompletedPanel>(); ++n)
            engine->Step(kFrame, bot->Next(*engine));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += n * kFrame;
        frames += n;
        if (!PanelManager::IsPanelActive<LevelCompletedPanel>()) {
            state.SkipWithError("the bot did not finish the level");
            return;
        }
    }
    state.counters["realtime_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] = frames ? wall * 1e6 / static_cast<double>(frames) : 0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayLongLevel)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The organizing level between two runner levels, played by its bot from the scene's start until it
// leaves for the next runner level, with the dishes a few cleaned plates and glasses bring and the
// gems for one drawer. "realtime_x" as above.
void BM_PlayOrganizingLevel(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        engine->prefs().SetFloat(Data::Version, 1);
        engine->prefs().SetInt(Data::Level, 3);
        engine->prefs().SetInt(Data::PlateCount, 3);
        engine->prefs().SetInt(Data::GlassCount1, 2);
        engine->prefs().SetFloat(Data::GemTotalCurrency, 6);
        auto bot = app::MakeFridgeBot(1);
        engine->LoadSceneNow("FillTheFridge");
        state.ResumeTiming();
        int frames = 0;
        for (; frames < 60 * 240 && engine->activeScene()->name() == "FillTheFridge"; ++frames)
            engine->Step(kFrame, bot->Next(*engine));
        simulated += frames * kFrame;
        if (engine->activeScene()->name() == "FillTheFridge") {
            state.SkipWithError("the bot did not leave the organizing level");
            return;
        }
    }
    state.counters["realtime_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayOrganizingLevel)->Unit(benchmark::kMillisecond);

// The heaviest runner frame: the last level's end run, its dispensers shooting blobs at the standing
// end field while the pipe's bones and the machine are still in the scene. The bot plays up to the
// moment the first dispenser starts shooting; then each iteration is one frame of game logic, physics
// and tweens (no drawing), from two seconds after the first shot on. When the level ends the run is
// played again to the same point, untimed. The store is a returning player's, which already holds
// the dish counts and currencies (a first write of a key allocates once in any store).
// "median_us" is the median frame and "allocs_per_frame" the operator new calls per frame of the phase;
// the frame in which the phase ends (the player reaches the end obstacle: the level completes) is
// left out of both and its allocations are reported apart, as "allocs_at_phase_end" per run.
void BM_EndRunFrame(benchmark::State& state) {
    const int level = content::kRunnerLevelCount;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<app::SceneBot> bot;
    int shootStarts = 0, shootEnds = 0, phaseEnds = 0;
    auto playToShooting = [&]() -> bool {
        engine = MakeEngine();
        engine->prefs().SetFloat(Data::Version, 1);
        engine->prefs().SetInt(Data::Level, level);
        engine->prefs().SetInt(Data::PlateCount, 0);
        for (int g = 0; g < 4; ++g) engine->prefs().SetInt(Data::GlassCount + std::to_string(g), 0);
        engine->prefs().SetFloat(Data::TotalCurrency, 0);
        engine->prefs().SetFloat(Data::GemTotalCurrency, 0);
        bot = app::MakeRunnerBot(1);
        shootStarts = shootEnds = 0;
        PlayerController::OnShootStart.Add(nullptr, [&](GameObject*, GameObject*, int) { ++shootStarts; });
        PlayerController::OnShootEnd.Add(nullptr, [&] { ++shootEnds; });
        engine->LoadSceneNow("Level " + std::to_string(level));
        for (int i = 0; i < 60 * 240 && shootStarts == 0; ++i) engine->Step(kFrame, bot->Next(*engine));
        // Two seconds further in: every dispenser has reached its place and fires.
        for (int i = 0; i < 120; ++i) engine->Step(kFrame, bot->Next(*engine));
        return shootStarts > 0 && shootEnds == 0;
    };
    if (!playToShooting()) {
        state.SkipWithError("the bot did not reach the end run");
        return;
    }
    std::vector<double> frames;
    frames.reserve(1 << 16);
    long long allocations = 0, timed = 0, endAllocations = 0;
    int blobsMax = 0;
    for (auto _ : state) {
        if (shootEnds > 0 || PanelManager::IsPanelActive<LevelCompletedPanel>()) {
            state.PauseTiming();
            if (!playToShooting()) {
                state.SkipWithError("the bot did not reach the end run again");
                return;
            }
            state.ResumeTiming();
        }
        const PointerFrame pointer = bot->Next(*engine);
        const long long before = gAllocations.load(std::memory_order_relaxed);
        const auto t0 = std::chrono::steady_clock::now();
        engine->Step(kFrame, pointer);
        const auto t1 = std::chrono::steady_clock::now();
        const long long made = gAllocations.load(std::memory_order_relaxed) - before;
        if (shootEnds > 0 || PanelManager::IsPanelActive<LevelCompletedPanel>()) {
            endAllocations += made;
            ++phaseEnds;
            continue;
        }
        allocations += made;
        ++timed;
        if (frames.size() < frames.capacity())
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (timed % 30 == 0) {
            int blobs = 0;
            engine->ForEachObject([&](GameObject* g) {
                auto* t = g->GetComponent<Throwable>();
                blobs += t && !t->InPool && g->activeInHierarchy() ? 1 : 0;
                return true;
            });
            blobsMax = std::max(blobsMax, blobs);
        }
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
        state.counters["median_us"] = frames[frames.size() / 2];
    }
    state.counters["allocs_per_frame"] =
        timed ? static_cast<double>(allocations) / static_cast<double>(timed) : 0;
    state.counters["blobs_in_flight_max"] = blobsMax;
    state.counters["allocs_at_phase_end"] = phaseEnds ? static_cast<double>(endAllocations) / phaseEnds : 0;
}
BENCHMARK(BM_EndRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
