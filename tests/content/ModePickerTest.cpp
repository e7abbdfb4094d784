// The further modes reached from the start panel: the MODES button, the picker with each mode's best
// result, PLAY into a mode and HOME back to the main game.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "testkit/SceneFixture.h"
#include "ui/ModePickerPanel.h"
#include "ui/ModeRecord.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"

using namespace suds;

namespace {

class ModePickerTest : public test::SceneFixture {
protected:
    // Taps the middle of a named, drawn element; fails when something else would take the touch.
    void TapOn(const std::string& name) {
        GameObject* obj = GameObject::Find(name);
        ASSERT_NE(obj, nullptr) << name;
        ASSERT_TRUE(obj->activeInHierarchy()) << name;
        Rect r = obj->GetComponent<RectTransform>()->ScreenRect();
        Vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Graphic* hit = engine->ui().Raycast(p);
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_TRUE(hit->transform()->IsChildOf(obj->transform())) << name << " is covered by " << hit->name();
        Tap(p);
        Frames(2);
    }
};

TEST_F(ModePickerTest, ModesOpensThePickerWithEachBestAndPlayAndHomeGoBetweenTheGames) {
    prefs().SetInt("MergeGateBest", 320);
    prefs().SetInt("ArcadeIdleBest", 2);
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow("UI Showcase"));
    Frames(2);
    StartPanel* start = PanelManager::GetPanel<StartPanel>();
    ASSERT_NE(start, nullptr);
    ModePickerPanel* picker = start->modePicker.Get();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->gameObject()->activeSelf());

    TapOn("ModesButton");
    ASSERT_TRUE(picker->gameObject()->activeInHierarchy());
    EXPECT_TRUE(PanelManager::IsPanelActive<StartPanel>());  // the level has not started
    ASSERT_EQ(picker->rows.size(), ModeRecord::Modes().size());
    auto best = [&](const std::string& scene) {
        for (const auto& row : picker->rows)
            if (row.scene == scene) return row.bestText->text;
        return std::string("?");
    };
    EXPECT_EQ(best("Arcade Idle"), "Best: stage 2");
    EXPECT_EQ(best("Merge Gate"), "Best: run paying 320");
    EXPECT_EQ(best("Merge Clicker"), "Not won yet");

    TapOn("Close");
    EXPECT_FALSE(picker->gameObject()->activeSelf());
    TapOn("ModesButton");
    TapOn("Play Merge Clicker");
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Merge Clicker");

    TapOn("ModeHome");
    EXPECT_FALSE(ModeRecord::IsModeScene(engine->scenes.ActiveSceneName()));
    EXPECT_EQ(prefs().GetInt("MergeGateBest", 0), 320);
}

}  // namespace
