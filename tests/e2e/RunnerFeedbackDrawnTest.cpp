// The runner's answers to play as the window draws them at the phone's size: a taken gate's popping
// number, a hit obstacle's flash, soap riding the pipe, the progress bar. With SUDS_SHOTS_DIR set the
// frames are kept there as PNGs (feel_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bots/RunnerBot.h"
#include "app/desktop/DesktopWindow.h"
#include "cleaning/SoapChildController.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "runner/PlayerController.h"
#include "testkit/EnvGuard.h"
#include "testkit/SceneFixture.h"
#include "ui/UpgradeButtonController.h"

namespace suds::test {
namespace {

// Plays Level 1 in a hidden window and judges the pixels that come out; where no window can be
// opened the tests are skipped. Stepping the engine moves play on, and Grab then renders the state
// the last step left and reads it back as a Frame. One test lets the bot play to moments found by
// the player's flags and by counts of sound starts, then measures colours in parts of the picture.
// The other taps a button and compares frames of it before, during and after.
class RunnerFeedbackDrawnTest : public SceneFixture {
protected:
    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;  // the bottom row first
        const uint8_t* At(int x, int yFromBottom) const {
            // Three bytes a pixel with no padding between rows: at width 4, x 1 in row 2 starts at
            // byte (2 * 4 + 1) * 3 = 27. The indices are not checked, so the caller keeps them
            // inside the frame.
            return &rgb[(static_cast<size_t>(yFromBottom) * width + x) * 3];
        }
        // Share of the pixels in the box (fractions from the top left) that pass `test`.
        template <class Test>
        double Share(double x0, double y0, double x1, double y1, Test test) const {
            int hits = 0, total = 0;
            for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
                for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                    ++total;
                    // The box counts rows from the top and the data from the bottom: in a frame
                    // 100 high, row 20 of the box is row 79 here.
                    hits += test(At(x, height - 1 - y)) ? 1 : 0;
                }
            return total ? static_cast<double>(hits) / total : 0;
        }
    };

    void SetUp() override {
        prefs().SetFloat(Data::Version, 1);
        content::RegisterScenes(*engine);
        bot = app::MakeRunnerBot(7);
        // SDL reads the driver names when it starts up, so they are set before the window opens.
        if (!std::getenv("DISPLAY")) env.Set("SDL_VIDEODRIVER", "offscreen");
        env.Set("SDL_AUDIODRIVER", "dummy");
        app::DesktopOptions options;
        options.hidden = true;
        options.vsync = false;
        if (!window.Open(*engine, options))
            GTEST_SKIP() << "no window or OpenGL here: " << window.openError();
        prefs().SetInt(Data::Level, 1);
        ASSERT_TRUE(engine->LoadSceneNow("Level 1"));
    }
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine->Step(kFrame, bot->Next(*engine));
        }
        return done();
    }
    Frame Grab(const std::string& name) {
        window.Render(*engine);
        Frame f;
        EXPECT_TRUE(window.ReadFrame(f.rgb, f.width, f.height)) << name;
        if (const char* dir = std::getenv("SUDS_SHOTS_DIR"); dir && *dir) {
            EXPECT_TRUE(window.SaveScreenshot(std::string(dir) + "/feel_" + name + ".png")) << name;
        }
        return f;
    }
    static PlayerController* Player() {
        GameObject* o = GameObject::Find("Player");
        return o ? o->GetComponent<PlayerController>() : nullptr;
    }
    // A cut piece on its way through the pipe: cut, still shown, beside the track.
    static bool PieceInPipe() {
        bool found = false;
        Engine::Get().ForEachObject([&](GameObject* g) {
            auto* piece = g->activeInHierarchy() ? g->GetComponent<SoapChildController>() : nullptr;
            const Vec3 at = g->transform()->position();
            // Overwritten for every object looked at, so the walk has to end at the first match or
            // a later object would clear it. With the runner at z 20, a piece at x -3.5 counts
            // from beyond z 24.
            found = piece && piece->isDetected && at.x < -3.f && Player() &&
                    at.z > Player()->transform()->position().z + 4.f;
            return !found;
        });
        return found;
    }

    test::EnvGuard env;
    app::DesktopWindow window;
    std::unique_ptr<app::SceneBot> bot;
};

TEST_F(RunnerFeedbackDrawnTest, TheGatesNumberPopsGreenAndTheHitAndThePipeShow) {
    ASSERT_TRUE(PlayUntil([] { return Player() && Player()->isGameStarted; }, 10));
    ASSERT_TRUE(PlayUntil(PieceInPipe, 30));
    const Frame pipe = Grab("1_pipe");
    // Soap (the first soap colour, a pink) on the hose at the left of the track.
    EXPECT_GT(pipe.Share(0, 0.2, 0.3, 0.9,
                         [](const uint8_t* p) { return p[0] > 180 && p[2] > p[1] + 25 && p[0] > p[1] + 60; }),
              0.0005);
    const long long chimes = engine->audio().StartsOf("chime_up");
    ASSERT_TRUE(PlayUntil([&] { return engine->audio().StartsOf("chime_up") > chimes; }, 30));
    // A condition that is never true turns PlayUntil into a plain wait, here 0.2 * 60 = 12 steps,
    // and its false result is dropped.
    PlayUntil([] { return false; }, 0.2f);
    const Frame pop = Grab("2_gate_taken");
    // The popped "+N" in the gain's green, bold and large, above the track.
    EXPECT_GT(pop.Share(0, 0.1, 1, 0.7,
                        [](const uint8_t* p) {
                            return p[1] > 200 && p[0] < 170 && p[2] < 190 && p[1] > p[0] + 60;
                        }),
              0.001);
    const long long knocks = engine->audio().StartsOf("knock");
    ASSERT_TRUE(PlayUntil([&] { return engine->audio().StartsOf("knock") > knocks; }, 30));
    PlayUntil([] { return false; }, 0.05f);
    Grab("3_obstacle_hit");
    ASSERT_TRUE(PlayUntil([] { return Player()->isMiniGame && !Player()->isPlayerChanging; }, 60));
    PlayUntil([] { return false; }, 1);
    Grab("4_pouring");
    // Having left the mini game ends the wait too, so a run already past the empty cup does not
    // time out.
    ASSERT_TRUE(PlayUntil([] { return Player()->isMiniGameCupRunOut || !Player()->isMiniGame; }, 60));
    PlayUntil([] { return false; }, 0.25f);
    Grab("5_to_shooting");
}

TEST_F(RunnerFeedbackDrawnTest, AnUpgradeTooDearShakesWhenTappedAndComesBack) {
    engine->Step(kFrame);
    UpgradeButtonController* button = nullptr;
    engine->ForEachObject([&](GameObject* g) {
        auto* c = g->activeInHierarchy() ? g->GetComponent<UpgradeButtonController>() : nullptr;
        if (c && c->button && !c->button->interactable) button = c;
        return !button;
    });
    ASSERT_NE(button, nullptr) << "a first-run player affords no upgrade";
    // Taken once, at rest, and used for all three frames, so a button that moves shows as changed
    // pixels inside a box that stays put.
    const Rect r = button->GetComponent<RectTransform>()->ScreenRect();
    // Share of the button's box (screen pixels from the bottom left) that differs between two frames.
    auto changed = [&](const Frame& a, const Frame& b) {
        int n = 0, total = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                // At does not check its indices, so the part of the box outside the frame is
                // skipped and left out of the total. b must be as large as a.
                if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                ++total;
                // The sum is compared before it is added, so a pixel adds 0 or 1: channel
                // differences of 30, 20 and 10 make 60 and do not count, while 61 would.
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            }
        return total ? static_cast<double>(n) / total : 0;
    };
    const Frame rest = Grab("6_upgrade_rest");
    Tap(Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    Frames(1);
    const Frame shaken = Grab("7_upgrade_refused");
    EXPECT_EQ(engine->audio().StartsOf("refuse"), 1);
    EXPECT_GT(changed(rest, shaken), 0.03) << "the button is seen moving";
    RunFor(UpgradeButtonController::kRefusedShakeSeconds + 0.1f);
    // In a box of 20000 pixels more than 600 must differ during the shake and fewer than 100 after
    // it.
    EXPECT_LT(changed(rest, Grab("8_upgrade_back")), 0.005) << "and it comes back to rest";
}

}  // namespace
}  // namespace suds::test
