// Every scene answers what its bot does with sound: the audio layer counts each start by clip name
// over a bot run, and each scene must have started the sounds of the actions its bot performs.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/bots/SceneBot.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/audio/AudioSystem.h"
#include "testkit/SceneFixture.h"

namespace suds::test {
namespace {

struct Case {
    const char* scene;
    int level;  // the stored level the run starts from
    float seconds;
    std::vector<std::string> heard;  // clips that must have started at least once
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.scene;
}

class SoundStartsTest : public SceneFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        content::RegisterScenes(*engine);
        app::SceneBots::RegisterAll();
        prefs().SetFloat(Data::Version, 1);   // a returning player, with a dish to put away and gems for
        prefs().SetInt(Data::PlateCount, 2);  // one drawer but not for the next
        prefs().SetFloat(Data::GemTotalCurrency, 6);
    }
    // The bot of each scene the run comes to plays on until `seconds` have passed.
    void Play(const std::string& scene, float seconds) {
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        std::string current;
        std::unique_ptr<app::SceneBot> bot;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            const std::string now = engine->scenes.ActiveSceneName();
            if (now != current) {
                current = now;
                bot = app::SceneBots::Make(now, 7);
            }
            engine->Step(kFrame, bot ? bot->Next(*engine) : PointerFrame{});
        }
    }
    std::string Listed() const {
        std::string out;
        for (const auto& [name, n] : engine->audio().startsByName())
            out += name + " " + std::to_string(n) + ", ";
        return out;
    }
};

TEST_P(SoundStartsTest, EveryActionOfTheBotIsHeard) {
    const Case& c = GetParam();
    prefs().SetInt(Data::Level, c.level);
    Play(c.scene, c.seconds);
    for (const std::string& clip : c.heard)
        EXPECT_GT(engine->audio().StartsOf(clip), 0) << clip << " in " << Listed();
    EXPECT_FALSE(Logged("no sound named")) << "every sound event has its clip";
}

// Level 1 runs on into the organizing level: the runner's road, the machine, the shooting, the win,
// then the fridge's buttons, a dish picked up and put down. Level 8 has gates that take away.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SoundStartsTest,
    ::testing::Values(
        Case{"Level 1",
             1,
             70,
             {"tap", "steer", "chime_up", "hit", "knock", "cut", "pipe", "pour", "full", "shot", "clean",
              "coin", "win", "click", "pop", "place"}},
        Case{"Level 8", 8, 60, {"chime_down", "chime_up", "hit", "knock", "full", "shot", "win"}},
        Case{"FillTheFridge", 2, 20, {"pop", "place", "buy", "click"}},
        Case{"Merge Clicker", 1, 60, {"tap", "buy", "merge"}},
        Case{"Merge Gate", 1, 60, {"pop", "place", "buy", "merge"}},
        Case{"Runner Merge", 1, 60, {"pop", "place", "buy", "merge", "hit", "fail"}},
        Case{"Arcade Idle", 1, 60, {"pop", "coin", "win"}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.scene; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

}  // namespace
}  // namespace suds::test
