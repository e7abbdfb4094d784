// The runner scenes as built from their files: every object of the layout is there and wired, and a
// drag steers the character within the level's limits.
#include <gtest/gtest.h>

#include <string>

#include "cleaning/SoapChildController.h"
#include "content/GameScenes.h"
#include "content/LevelLayout.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "runner/EndGameManager.h"
#include "runner/GateController.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"

using namespace suds;

namespace {

class LevelSceneTest : public test::SceneFixture {
protected:
    void Load(int n) {
        prefs().SetFloat(Data::Version, 1);
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("Level " + std::to_string(n)));
        Frames(2);
    }
    PlayerController* Player() {
        GameObject* o = GameObject::Find("Player");
        return o ? o->GetComponent<PlayerController>() : nullptr;
    }
};

TEST_F(LevelSceneTest, EveryLevelBuildsTheGatesObstaclesAndEndFieldOfItsFile) {
    for (int n = 1; n <= content::kRunnerLevelCount; ++n) {
        auto layout = content::LevelLayout::Load(content::LevelLayout::PathForLevel(n));
        ASSERT_TRUE(layout);
        Load(n);
        ASSERT_TRUE(PanelManager::IsPanelActive<StartPanel>()) << n;
        ASSERT_NE(Player(), nullptr) << n;
        size_t gates = layout->gates.size();
        for (const auto& pair : layout->doubleGates) gates += pair.gates.size();
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gate").size(), gates) << n;
        int track = 0, end = 0, big = 0;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) {
            if (!o->activeInHierarchy()) continue;
            auto* obstacle = o->GetComponent<ObstacleController>();
            ASSERT_NE(obstacle, nullptr);
            if (!obstacle->IsEndGameObstacle()) {
                ++track;
                continue;
            }
            ++end;
            big += o->name().find("Big") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(track, static_cast<int>(layout->obstacles.size())) << n;
        const int bigRows = layout->end.bigEvery > 0 ? layout->end.rows / layout->end.bigEvery : 0;
        EXPECT_EQ(big, bigRows) << n;
        EXPECT_EQ(end, 3 * (layout->end.rows - bigRows) + bigRows) << n;
        EXPECT_NE(GameObject::FindWithTag(EndGameManager::kHighscoreTag), nullptr) << n;
        EXPECT_EQ(Player()->tutorialTexts != nullptr, layout->tutorial) << n;
        EXPECT_FALSE(Logged("[error]")) << n;
    }
}

TEST_F(LevelSceneTest, AfterTheStartTapADragSteersTheCharacterUpToTheTrackLimit) {
    Load(1);
    Tap({270, 430});
    Frames(2);
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    PlayerController* player = Player();
    ASSERT_NE(player, nullptr);
    const float z0 = player->transform()->position().z;
    Press({270, 300});
    MoveTo({320, 300});  // 50 pixels: half a unit to the right
    Frames(1);
    EXPECT_NEAR(player->transform()->localPosition().x, 0.5f, 1e-3f);
    MoveTo({900, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(player->transform()->localPosition().x, 2.2f);  // level 1's limit
    Release();
    Frames(60);
    EXPECT_GT(player->transform()->position().z, z0 + 3.f);  // about 4 units a second
}

TEST_F(LevelSceneTest, TheKnivesCutTheFirstSoapBlockAndThePiecesHopIntoThePipe) {
    Load(1);  // its first soap block lies straight ahead
    int intoPipe = 0;
    SoapChildController::OnSoapInMachine.Add(nullptr, [&] { ++intoPipe; });
    Tap({270, 430});
    RunFor(4.f);
    EXPECT_GT(intoPipe, 0);
    EXPECT_FALSE(Logged("[error]"));
}

}  // namespace
