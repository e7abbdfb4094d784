// The UI showcase scene played by taps where its buttons are drawn: every panel of the set is reachable.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "core/Data.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "testkit/SceneFixture.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StartPanel.h"
#include "ui/UpgradePanel.h"

using namespace suds;

namespace {

// Drives the UI showcase scenes as a player would, by tapping the middle of drawn elements, and
// checks which panel is active after each step. TapOn first asks the UI system what lies under the
// point, so a covered button is reported by name. The steps of a test build on each other: panels,
// the saved level and the time scale carry over from one tap to the next, even across scene
// changes. A second fixture covers the Escape key in the same way.
class ScenesTest : public test::SceneFixture {
protected:
    void Load(const char* scene) {
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        Frames(2);
    }
    // Taps the middle of a drawn element; fails the test when something else would take the touch.
    void TapOn(const Component* target) {
        // Also catches what Named returns for an object that doesn't exist. It ends the helper
        // only, so the test goes on to its next panel check.
        ASSERT_NE(target, nullptr);
        Rect r = target->GetComponent<RectTransform>()->ScreenRect();
        Vec2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Frames(1);
        // Asked separately from the tap, because a tap swallowed by an overlay would otherwise
        // show up only later as a wrong active panel.
        Graphic* hit = engine->ui().Raycast(p);
        ASSERT_NE(hit, nullptr) << target->name();
        // The element itself, a part of it, or the touch area it is drawn on takes the touch.
        EXPECT_TRUE(hit->transform()->IsChildOf(target->transform()) ||
                    target->transform()->IsChildOf(hit->transform()))
            << target->name() << " is covered by " << hit->name();
        Tap(p);
        Frames(2);
    }
    template <class T>
    T* PanelOf() {
        return PanelManager::GetPanel<T>();
    }
    // Hands back the transform, which is enough for TapOn to reach the element's RectTransform and
    // name.
    Component* Named(const std::string& name) {
        GameObject* obj = GameObject::Find(name);
        return obj ? obj->transform() : nullptr;
    }
};

TEST_F(ScenesTest, TheShowcaseCanBeClickedThroughEveryPanel) {
    Load(content::kUiShowcaseScene);
    ASSERT_TRUE(PanelManager::IsPanelActive<StartPanel>());
    EXPECT_EQ("Level 1", PanelOf<StartPanel>()->levelText->text);
    // The upgrade panel accompanies the start panel without being the active one, so its object is
    // checked directly; it has to be gone once play begins.
    EXPECT_TRUE(PanelOf<UpgradePanel>()->gameObject()->activeSelf());
    EXPECT_NE(GameObject::Find("TapToStart"), nullptr);

    TapOn(Named("TapToStart"));
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_FALSE(PanelOf<UpgradePanel>()->gameObject()->activeSelf());

    TapOn(PanelOf<GamePlayPanel>()->pauseButton.Get());
    ASSERT_TRUE(PanelManager::IsPanelActive<PausePanel>());
    // Time stands still while paused. TapOn waits in frames, not in seconds, and the panels must
    // still answer.
    EXPECT_EQ(0.f, engine->time.timeScale);
    TapOn(PanelOf<PausePanel>()->settingsButton.Get());
    ASSERT_TRUE(PanelManager::IsPanelActive<SettingsPanel>());
    TapOn(PanelOf<SettingsPanel>()->soundButton.Get());
    EXPECT_EQ(Data::Disabled, prefs().GetString(Data::Sound));
    TapOn(PanelOf<SettingsPanel>()->closeButton.Get());
    // Closing the settings leads back to the panel they were opened from, not straight into play.
    ASSERT_TRUE(PanelManager::IsPanelActive<PausePanel>());
    TapOn(PanelOf<PausePanel>()->tapToContinue.Get());
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_EQ(1.f, engine->time.timeScale);

    TapOn(Named("WinButton"));
    ASSERT_TRUE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    EXPECT_EQ("Level 1", PanelOf<LevelCompletedPanel>()->levelText->text);
    // The saved level is already the next one while the panel still names the level just won: 2 in
    // the prefs, "Level 1" on screen.
    EXPECT_EQ(2, prefs().GetInt(Data::Level));

    // Next goes to the organizing level; its next button comes back here (no runner levels yet),
    // now at level 2.
    TapOn(PanelOf<LevelCompletedPanel>()->nextLevelButton.Get());
    ASSERT_EQ(engine->scenes.ActiveSceneName(), "FillTheFridge");
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    TapOn(PanelOf<GamePlayPanel>()->nextButton.Get());
    ASSERT_EQ(engine->scenes.ActiveSceneName(), "UI Showcase");
    ASSERT_TRUE(PanelManager::IsPanelActive<StartPanel>());
    EXPECT_EQ("Level 2", PanelOf<StartPanel>()->levelText->text);
    TapOn(Named("TapToStart"));
    TapOn(Named("LoseButton"));
    ASSERT_TRUE(PanelManager::IsPanelActive<GameOverPanel>());
    // Losing leaves the level where it was.
    EXPECT_EQ("Level 2", PanelOf<GameOverPanel>()->levelText->text);
    TapOn(PanelOf<GameOverPanel>()->tapToRestartButton.Get());
    EXPECT_TRUE(PanelManager::IsPanelActive<StartPanel>());
}

TEST_F(ScenesTest, TheGamePlayVariantStartsInPlayWithTheHudFilledIn) {
    // The prefs are written before Load so that the HUD finds them when it fills in: level 4 gives
    // "Level 4", and 2500 is shortened to "2.5K".
    prefs().SetFloat(Data::Version, 1);
    prefs().SetInt(Data::Level, 4);
    prefs().SetFloat(Data::TotalCurrency, 2500);
    Load(content::kUiShowcaseGamePlayScene);
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    GamePlayPanel* hud = PanelOf<GamePlayPanel>();
    EXPECT_EQ("Level 4", hud->levelText->text);
    EXPECT_EQ("2.5K", hud->collectableText->text);
    EXPECT_TRUE(hud->levelSlider->activeSelf());
    EXPECT_FALSE(hud->GetDoneButton()->activeSelf());
    // Problems with these names are reported in the log, where the checks above wouldn't notice
    // them.
    EXPECT_FALSE(Logged("no upgrade named"));
    EXPECT_FALSE(Logged("variable named"));
}

}  // namespace

namespace {

class BackKeyTest : public test::SceneFixture {
protected:
    void Escape() {
        // Sets the key flag for one frame and doesn't clear it; the engine has to do so itself,
        // which the end of the test relies on.
        engine->input.escapePressed = true;
        Frames(1);
    }
};

TEST_F(BackKeyTest, EscapePausesPlayAndThenGoesBackThroughTheOverlays) {
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(content::kUiShowcaseGamePlayScene));
    Frames(2);
    ASSERT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    Escape();
    EXPECT_TRUE(PanelManager::IsPanelActive<PausePanel>());
    EXPECT_EQ(engine->time.timeScale, 0.f);
    // Opened from code, without the settings button, so that there are two overlays to go back
    // through: settings to pause, then pause to play.
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    Escape();
    EXPECT_TRUE(PanelManager::IsPanelActive<PausePanel>());
    Escape();
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_EQ(engine->time.timeScale, 1.f);
    // Were the flag to stay set, these frames would go to pause, play and pause again. The odd
    // count matters, as an even one would end in play and hide the repeat.
    Frames(3);
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>()) << "the key is read once per press";
}

}  // namespace
