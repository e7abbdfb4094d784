// The runner levels played headless by the autoplay bot, as a process: levels won from the stored
// progress through the organizing level, the summary and progress lines, and a recorded run replayed
// to the same summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <regex>
#include <string>
#include <vector>

#include "app/bots/RunnerBot.h"
#include "app/desktop/DesktopWindow.h"
#include "cleaning/MiniGameController.h"
#include "cleaning/SoapChildController.h"
#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "core/GameController.h"
#include "platform/SqlitePrefs.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "engine/render/MeshRenderer.h"
#include "runner/Throwable.h"
#include "testkit/AppProcess.h"
#include "testkit/SceneFixture.h"
#include "ui/GameOverPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"

namespace {

namespace fs = std::filesystem;

using suds::test::ProcessResult;
using suds::test::SummaryField;
using suds::test::WithoutWallTime;

class RunnerAutoplay : public ::testing::Test {
protected:
    fs::path File(const std::string& name) const { return folder_.File(name); }
    ProcessResult Run(std::vector<std::string> args) const {
        return suds::test::RunGame(folder_, std::move(args));
    }
    static std::string Summary(const std::string& out) { return suds::test::SummaryLine(out); }
    static std::string Field(const std::string& summary, const std::string& key) {
        return SummaryField(summary, key);
    }
    // Plates and glasses of every kind in the summary.
    static int DishesOf(const std::string& summary) {
        int n = std::stoi(Field(summary, "plates"));
        const std::string glasses = Field(summary, "glasses");
        const std::regex number("[0-9]+");
        for (std::sregex_iterator it(glasses.begin(), glasses.end(), number), end; it != end; ++it)
            n += std::stoi(it->str());
        return n;
    }
    // The dishes that stand beside level `n`'s track.
    static int DishesInLevel(int n, const char* kind = nullptr) {
        auto layout = suds::content::LevelLayout::Load(suds::content::LevelLayout::PathForLevel(n));
        if (!layout) return -1;
        return static_cast<int>(std::count_if(layout->dishes.begin(), layout->dishes.end(),
                                              [&](const auto& d) { return !kind || d.kind == kind; }));
    }
    suds::test::TestFolder folder_{"suds_e2e_runner"};
};

TEST_F(RunnerAutoplay, TheBotWinsTwoLevelsThroughTheFridgeAndTheReplayGivesTheSameSummary) {
    const std::string prefs = File("prefs.db").string(), rec = File("run.rec").string();
    const ProcessResult played = Run({"--headless", "--autoplay", "2", "--prefs", prefs, "--record", rec});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string summary = Summary(played.out);
    EXPECT_EQ(Field(summary, "levels_played"), "2") << summary;
    EXPECT_EQ(Field(summary, "level"), "3") << summary;
    // Level 1's dishes were placed in the organizing level; what is counted now is level 2's.
    EXPECT_LE(DishesOf(summary), DishesInLevel(2)) << summary;
    for (const char* key : {"money", "gems", "plates", "knife_index", "soap_index", "dispenser_index",
                            "frames", "sim_seconds", "wall_seconds"})
        EXPECT_FALSE(Field(summary, key).empty()) << key << " in " << summary;
    const size_t first = played.err.find("suds: level 1 won, money ");
    EXPECT_NE(first, std::string::npos) << played.err;
    EXPECT_NE(played.err.find("suds: level 2 won, money ", first), std::string::npos) << played.err;
    // Headless runs simulate far faster than they would play.
    EXPECT_GT(std::stod(Field(summary, "sim_seconds")), 5.0);

    const ProcessResult replayed = Run({"--replay", rec, "--autoplay", "2"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(WithoutWallTime(Summary(replayed.out)), WithoutWallTime(summary));

    // The next run goes on from the stored progress.
    const ProcessResult next = Run({"--headless", "--autoplay", "1", "--prefs", prefs});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(Field(Summary(next.out), "level"), "4") << next.out;
    EXPECT_NE(next.err.find("suds: level 3 won"), std::string::npos) << next.err;
}

// The loop as a player meets it: dishes cleaned so far wait in the organizing level after the first
// runner level; placing them earns money, and the next runner level starts with the counts cleared.
TEST_F(RunnerAutoplay, TheOrganizingLevelBetweenTwoRunnerLevelsPaysForTheDishesAndClearsTheCounts) {
    const std::string prefs = File("loop.db").string();
    {
        auto store = suds::platform::SqlitePrefs::Open(prefs);
        ASSERT_NE(store, nullptr);
        store->SetFloat(suds::Data::Version, 1);  // a returning player: no first-run defaults
        store->SetInt(suds::Data::Level, 1);
        store->SetInt(suds::Data::PlateCount, 2);
        store->SetInt(suds::Data::GlassCount + "0", 2);
        ASSERT_TRUE(store->Save());
    }
    const ProcessResult played = Run({"--headless", "--autoplay", "2", "--prefs", prefs});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string summary = Summary(played.out);
    EXPECT_EQ(Field(summary, "levels_played"), "2") << summary;
    EXPECT_EQ(Field(summary, "level"), "3") << summary;
    // The stored ones are gone: what is counted now are at most level 2's own dishes.
    EXPECT_LE(std::stoi(Field(summary, "plates")), DishesInLevel(2, "plate")) << summary;
    EXPECT_LE(DishesOf(summary), DishesInLevel(2)) << summary;
    // Two plates at 10 and two glasses at 5 (assets/fridge.json), and level 1's dishes on top; with
    // that much the shop's cheapest upgrade (50) is still out of reach.
    EXPECT_GE(std::stod(Field(summary, "money")), 2 * 10 + 2 * 5) << summary;
}

TEST_F(RunnerAutoplay, WinsAtTheHighestLevelAreTheHighestLevelsAndTheLevelStays) {
    const std::string prefs = File("cap.db").string();
    {
        auto store = suds::platform::SqlitePrefs::Open(prefs);
        store->SetFloat(suds::Data::Version, 1);
        store->SetInt(suds::Data::Level, suds::Data::HighestStoredLevel);
        ASSERT_TRUE(store->Save());
    }
    const ProcessResult played = Run({"--headless", "--autoplay", "2", "--prefs", prefs});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(Field(Summary(played.out), "level"), "100000") << played.out;
    const std::string won = "suds: level 100000 won, money ";
    const size_t first = played.err.find(won);
    ASSERT_NE(first, std::string::npos) << played.err;
    EXPECT_NE(played.err.find(won, first + 1), std::string::npos) << played.err;
    EXPECT_NE(played.err.find("(the highest level: it stays)"), std::string::npos) << played.err;
    EXPECT_EQ(played.err.find("level 99999"), std::string::npos) << played.err;
}

// Every shipped level is won by the bot, each through its soap machine: the first half from fresh
// progress, the second from a stored level (two runs, so that each stays short under the sanitizers).
class RunnerAutoplayEveryLevel : public RunnerAutoplay {
protected:
    void WinsFrom(int from, int count) {
        const std::string prefs = File("progress.db").string();
        if (from > 1) {
            auto store = suds::platform::SqlitePrefs::Open(prefs);
            ASSERT_NE(store, nullptr);
            store->SetFloat(suds::Data::Version, 1);
            store->SetInt(suds::Data::Level, from);
            ASSERT_TRUE(store->Save());
        }
        const ProcessResult played =
            Run({"--headless", "--autoplay", std::to_string(count), "--prefs", prefs});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const std::string summary = Summary(played.out);
        EXPECT_EQ(Field(summary, "levels_played"), std::to_string(count)) << summary;
        EXPECT_EQ(Field(summary, "level"), std::to_string(from + count)) << summary;
        for (int n = from; n < from + count; ++n)
            EXPECT_NE(played.err.find("suds: level " + std::to_string(n) + " won"), std::string::npos) << n;
        EXPECT_GT(std::stod(Field(summary, "gems")), 0) << summary;
    }
    static constexpr int kHalf = suds::content::kRunnerLevelCount / 2;
};

TEST_F(RunnerAutoplayEveryLevel, TheFirstHalfFromFreshProgress) {
    WinsFrom(1, kHalf);
}

TEST_F(RunnerAutoplayEveryLevel, TheSecondHalfFromAStoredLevel) {
    WinsFrom(kHalf + 1, suds::content::kRunnerLevelCount - kHalf);
}

TEST_F(RunnerAutoplay, AutoplayWithoutHeadlessIsAUsageError) {
    const ProcessResult r = Run({"--autoplay", "2"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "suds: --autoplay needs --headless (or --replay of an autoplay run)\n");
    const ProcessResult zero = Run({"--headless", "--autoplay", "0"});
    EXPECT_EQ(zero.exitCode, 2);
    EXPECT_EQ(zero.err, "suds: --autoplay needs a number of levels from 1 to 100000, got '0'\n");
}

// The runner bot inside the test, so the scene can be watched on the way: the road of a level goes
// through the soap machine, and the dispensers it fills do the shooting at the end.
class RunnerLevelBot : public suds::test::SceneFixture {
protected:
    void SetUp() override {
        prefs().SetFloat(suds::Data::Version, 1);
        suds::content::RegisterScenes(*engine);
        bot = suds::app::MakeRunnerBot(7);
    }
    void Open(int level) {
        prefs().SetInt(suds::Data::Level, level);
        ASSERT_TRUE(engine->LoadSceneNow("Level " + std::to_string(level)));
    }
    // Lets the bot play until `done` holds or `seconds` pass; answers whether it held.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine->Step(1.f / 60, bot->Next(*engine));
        }
        return done();
    }
    static suds::PlayerController* Player() {
        suds::GameObject* o = suds::GameObject::Find("Player");
        return o ? o->GetComponent<suds::PlayerController>() : nullptr;
    }
    std::unique_ptr<suds::app::SceneBot> bot;
};

TEST_F(RunnerLevelBot, LevelOneIsWonThroughTheMachineAndTheShootersWearTheEndFieldDown) {
    using namespace suds;
    int intoMachine = 0, shootStarts = 0, completed = 0;
    SoapChildController::OnSoapInMachine.Add(nullptr, [&] { ++intoMachine; });
    PlayerController::OnShootStart.Add(nullptr, [&](GameObject*, GameObject*, int) { ++shootStarts; });
    GameController::OnLevelCompleted.Add(nullptr, [&] { ++completed; });
    Open(1);
    const float money = prefs().GetFloat(Data::TotalCurrency, 0),
                gems = prefs().GetFloat(Data::GemTotalCurrency, 0);

    ASSERT_TRUE(PlayUntil([] { return Player() && Player()->isMiniGame; }, 60))
        << "the runner reached the machine";
    EXPECT_GT(intoMachine, 0) << "cut pieces travelled the pipe into the machine";
    MiniGameController* machine = Player()->miniGameController.Get();
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->miniGameStarted);
    ASSERT_TRUE(PlayUntil([&] { return shootStarts > 0; }, 30)) << "the dispensers went onto the runner";
    EXPECT_TRUE(machine->isMiniGameEnd);
    EXPECT_GE(Player()->dispensers->transform()->childCount(), 2) << "the bot's pouring filled dispensers";
    ASSERT_TRUE(PlayUntil([&] { return completed > 0; }, 60));
    int worn = 0;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle"))
        if (auto* ob = o->GetComponent<ObstacleController>(); ob && ob->IsEndGameObstacle())
            worn += ob->currentHealth < ob->maxHealth || !o->activeInHierarchy() ? 1 : 0;
    EXPECT_GT(worn, 0) << "blobs hit the end field";
    ASSERT_TRUE(PlayUntil([] { return PanelManager::IsPanelActive<LevelCompletedPanel>(); }, 10));
    EXPECT_EQ(prefs().GetInt(Data::Level), 2);
    RunFor(2);
    // The end field pays gems for what the blobs cleaned; money is paid in the organizing level for the
    // dishes cleaned here, and only dishes beside the track are counted.
    EXPECT_GT(prefs().GetFloat(Data::GemTotalCurrency, 0), gems);
    EXPECT_GE(prefs().GetFloat(Data::TotalCurrency, 0), money);
    if (!GameObject::FindGameObjectsWithTag("Plate").empty()) {
        EXPECT_GT(prefs().GetInt(Data::PlateCount) + prefs().GetInt(Data::GlassCount + "0") +
                      prefs().GetInt(Data::GlassCount + "1") + prefs().GetInt(Data::GlassCount + "2") +
                      prefs().GetInt(Data::GlassCount + "3"),
                  0);
    }
    EXPECT_FALSE(Logged("[error]"));
}

// The only way a runner level is lost: the mini-game ends with nothing on the shelf. The machine always
// shelves a full default dispenser, so the test switches the machine off once the runner is inside.
TEST_F(RunnerLevelBot, ALevelLostAtTheMachineShowsGameOverAndTheRestartKeepsTheStoredLevel) {
    using namespace suds;
    Open(2);
    ASSERT_TRUE(PlayUntil([] { return Player() && Player()->isMiniGame; }, 60));
    MiniGameController* machine = Player()->miniGameController.Get();
    ASSERT_NE(machine, nullptr);
    machine->SetEnabled(false);
    ASSERT_TRUE(PlayUntil([] { return PanelManager::IsPanelActive<GameOverPanel>(); }, 30));
    EXPECT_EQ(prefs().GetInt(Data::Level), 2);
    EXPECT_EQ(Player()->dispensers->transform()->childCount(), 0);
    // The bot taps the restart button as a player would.
    ASSERT_TRUE(PlayUntil([] { return PanelManager::IsPanelActive<StartPanel>(); }, 10));
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Level 2");
    EXPECT_EQ(prefs().GetInt(Data::Level), 2);
    ASSERT_NE(Player(), nullptr);
    EXPECT_FALSE(Player()->isMiniGame);
}

// The phases of level 1 as the window draws them at the phone's size: the track and the runner at the
// start panel and during the run, the machine's pink body and the soap in its pits at the mini-game, the soap
// blobs flying ahead of the runner at the end. With SUDS_SHOTS_DIR set the frames are kept there as PNGs
// (start, run, mini-game, shooting).
class RunnerLevelDrawn : public RunnerLevelBot {
protected:
    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
    };
    Frame Grab(suds::app::DesktopWindow& window, const std::string& name) {
        window.Render(*engine);
        Frame f;
        EXPECT_TRUE(window.ReadFrame(f.rgb, f.width, f.height)) << name;
        if (const char* dir = std::getenv("SUDS_SHOTS_DIR"); dir && *dir) {
            EXPECT_TRUE(window.SaveScreenshot(std::string(dir) + "/level1_" + name + ".png")) << name;
        }
        return f;
    }
    // Share of the pixels in the box (fractions from the top left) that pass `test`.
    template <class Test>
    static double ShareOf(const Frame& f, double x0, double y0, double x1, double y1, Test test) {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * f.height); y < static_cast<int>(y1 * f.height); ++y)
            for (int x = static_cast<int>(x0 * f.width); x < static_cast<int>(x1 * f.width); ++x) {
                ++total;
                hits += test(&f.rgb[(static_cast<size_t>(y) * f.width + x) * 3]) ? 1 : 0;
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
    // The track's pale blue-white lanes below the middle of the screen, and the runner's orange body
    // standing on them.
    static double TrackShare(const Frame& f) {
        return ShareOf(f, 0.25, 0.55, 0.75, 0.9, [](const uint8_t* p) {
            return p[0] > 190 && p[1] > 195 && p[2] > 220 && p[2] >= p[0];
        });
    }
    static double RunnerShare(const Frame& f) {
        return ShareOf(f, 0.3, 0.25, 0.7, 0.85, [](const uint8_t* p) {
            return p[0] > 150 && p[1] < 180 && p[0] > p[1] + 40 && p[1] > p[2] + 20;
        });
    }
    // Share of the pixels in rows y0..y1 (fractions from the top) of a soap pink: strong red, blue
    // well above green.
    static double PinkShare(const Frame& f, double y0, double y1) {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * f.height); y < static_cast<int>(y1 * f.height); ++y)
            for (int x = 0; x < f.width; ++x) {
                const uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
                ++total;
                hits += p[0] > 180 && p[2] > p[1] + 25 && p[0] > p[1] + 60 ? 1 : 0;
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
};

TEST_F(RunnerLevelDrawn, TheMachineAndTheFlyingBlobsShowAtPhoneSize) {
    using namespace suds;
    app::DesktopWindow window;
    app::DesktopOptions options;
    options.hidden = true;
    options.vsync = false;
    // Other tests of this program start the game with this process's environment: put it back after.
    struct EnvGuard {
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        void Set(const char* key, const char* value) {
            const char* old = std::getenv(key);
            saved.emplace_back(key, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(key, value, 1);
        }
        ~EnvGuard() {
            for (auto& [key, value] : saved)
                value ? setenv(key.c_str(), value->c_str(), 1) : unsetenv(key.c_str());
        }
    } env;
    if (!std::getenv("DISPLAY")) env.Set("SDL_VIDEODRIVER", "offscreen");
    env.Set("SDL_AUDIODRIVER", "dummy");
    if (!window.Open(*engine, options)) GTEST_SKIP() << "no window or OpenGL here: " << window.openError();
    int shootStarts = 0;
    PlayerController::OnShootStart.Add(nullptr, [&](GameObject*, GameObject*, int) { ++shootStarts; });
    Open(1);
    engine->Step(1.f / 60);
    const Frame start = Grab(window, "1_start");
    EXPECT_GT(TrackShare(start), 0.3) << "the track's lanes are drawn";
    EXPECT_GT(RunnerShare(start), 0.003) << "the runner is drawn on the track";
    ASSERT_TRUE(PlayUntil([] { return Player() && Player()->isGameStarted; }, 10));
    PlayUntil([] { return false; }, 4);
    const Frame run = Grab(window, "2_run");
    EXPECT_GT(TrackShare(run), 0.3) << "the track's lanes are drawn";
    EXPECT_GT(RunnerShare(run), 0.003) << "the runner is drawn on the track";
    ASSERT_TRUE(PlayUntil(
        [] {
            GameObject* m = GameObject::Find("SoapMachine");
            return m && Player()->transform()->position().z > m->transform()->position().z - 12;
        },
        60));
    Grab(window, "3_machine_ahead");
    ASSERT_TRUE(PlayUntil([] { return Player()->isMiniGame && !Player()->isPlayerChanging; }, 60));
    PlayUntil([] { return false; }, 1);
    const Frame pouring = Grab(window, "4_minigame");
    EXPECT_GT(PinkShare(pouring, 0.1, 0.9), 0.02) << "the machine and its soap are in view";
    ASSERT_TRUE(PlayUntil([&] { return shootStarts > 0; }, 30));
    PlayUntil([] { return false; }, 1.f);
    // The same frame drawn with and without the blobs in flight: they must make a visible difference.
    int blobPixels = 0;
    for (int tries = 0; tries < 60 && blobPixels == 0; ++tries) {
        engine->Step(1.f / 60, bot->Next(*engine));
        std::vector<MeshRenderer*> blobs;
        engine->ForEachObject([&](GameObject* g) {
            auto* t = g->GetComponent<Throwable>();
            GameObject* mesh = t && !t->InPool && g->activeInHierarchy() ? t->shoot.Get() : nullptr;
            if (auto* r = mesh ? mesh->GetComponent<MeshRenderer>() : nullptr) blobs.push_back(r);
            return true;
        });
        if (blobs.empty()) continue;
        const Frame with = Grab(window, "5_shooting");
        for (MeshRenderer* r : blobs) r->SetEnabled(false);
        window.Render(*engine);
        Frame without;
        ASSERT_TRUE(window.ReadFrame(without.rgb, without.width, without.height));
        for (MeshRenderer* r : blobs) r->SetEnabled(true);
        ASSERT_EQ(with.rgb.size(), without.rgb.size());
        for (size_t i = 0; i + 2 < with.rgb.size(); i += 3)
            blobPixels += std::abs(with.rgb[i] - without.rgb[i]) +
                                      std::abs(with.rgb[i + 1] - without.rgb[i + 1]) +
                                      std::abs(with.rgb[i + 2] - without.rgb[i + 2]) >
                                  60
                              ? 1
                              : 0;
    }
    // Blobs a dozen units ahead cover some hundreds of pixels at this size.
    EXPECT_GT(blobPixels, 100) << "blobs in flight are drawn";
    // The completed panel says what the level earned.
    ASSERT_TRUE(PlayUntil([] { return PanelManager::IsPanelActive<LevelCompletedPanel>(); }, 90));
    for (int i = 0; i < 70; ++i) engine->Step(1.f / 60);
    Grab(window, "6_completed");
    LevelCompletedPanel* done = PanelManager::GetPanel<LevelCompletedPanel>();
    ASSERT_TRUE(done && done->earnedText);
    EXPECT_NE(done->earnedText->text.find("DISHES CLEANED: +"), std::string::npos) << done->earnedText->text;
    EXPECT_TRUE(done->earnedText->gameObject()->activeInHierarchy());
}

}  // namespace
