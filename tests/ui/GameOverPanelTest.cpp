// Game over panel: the level that was lost, the plain money total and its two buttons.
#include <gtest/gtest.h>

#include <string>

#include "PanelManagerFixture.h"
#include "core/Data.h"
#include "ui/GameOverPanel.h"
#include "ui/SettingsPanel.h"

using namespace suds;

namespace {

// Game over is the panel shown first; the settings panel stands beside it so that the settings
// button has something to open.
class GameOverPanelTest : public test::PanelManagerFixture {
protected:
    void Build() {
        // The function names the panels of the scene and then the one to start with, so Build()
        // already shows game over once.
        BuildScene([this] {
            panel = MakePanel<GameOverPanel>("GameOver");
            Transform* p = panel->transform();
            panel->level = MakeUiObject("Level", p);
            panel->levelText = MakeLabel("LevelText", panel->level->transform());
            panel->collectable = MakeUiObject("Money", p);
            panel->collectableText = MakeLabel("MoneyText", panel->collectable->transform());
            panel->tapToRestartButton = MakeButton("Restart", p);
            panel->settingsButton = MakeButton("Settings", p);
            panel->activateCollectable = true;
            panel->activateShowLevelText = true;
            settings = MakePanel<SettingsPanel>("SettingsPanel");
            return Setup{{panel, settings}, panel};
        });
    }
    GameOverPanel* panel = nullptr;
    SettingsPanel* settings = nullptr;
};

TEST_F(GameOverPanelTest, ShowsTheLostLevelAndTheMoneyTotalInPlainDecimals) {
    struct Case {
        float money;
        std::string text;
    } cases[] = {{1500, "1500"}, {12.5f, "12.5"}, {0, "0"}};
    // Has to be stored before Build(), whose first showing writes the level text checked below.
    prefs().SetInt(Data::Level, 12);
    Build();
    EXPECT_EQ("Level 12", panel->levelText->text);
    for (const Case& c : cases) {
        prefs().SetFloat(Data::TotalCurrency, c.money);
        // The total is read when the panel is shown, so each new amount needs another showing to
        // appear.
        PanelManager::ShowPanel(panel, false, true);
        EXPECT_EQ(c.text, panel->collectableText->text);
    }
}

TEST_F(GameOverPanelTest, SwitchedOffPartsAreHidden) {
    Build();
    panel->activateCollectable = false;
    panel->activateShowLevelText = false;
    // Build() showed the panel with both parts on; the switches take effect at the next showing.
    PanelManager::ShowPanel(panel, false, true);
    EXPECT_FALSE(panel->collectable->activeSelf());
    EXPECT_FALSE(panel->level->activeSelf());
}

TEST_F(GameOverPanelTest, RestartAsksForARestartAndSettingsCoversThePanel) {
    int shown = 0, restarts = 0;
    bool settingsUpWhenRaised = false;
    // The handlers are added before Build(), or the first showing would go uncounted.
    GameOverPanel::onGameOverPanelShown.Add(nullptr, [&] { ++shown; });
    GameOverPanel::OnRestartButtonPressed.Add(nullptr, [&] { ++restarts; });
    // Records the state inside the handler, which proves that settings is up before the event is
    // raised and not merely afterwards.
    GameOverPanel::onSettingsButtonPressed.Add(
        nullptr, [&] { settingsUpWhenRaised = PanelManager::IsPanelActive<SettingsPanel>(); });
    Build();
    EXPECT_EQ(1, shown);
    panel->tapToRestartButton->Click();
    EXPECT_EQ(1, restarts);
    panel->settingsButton->Click();
    EXPECT_TRUE(settingsUpWhenRaised);
    // Going back counts as a showing too, hence 2 below.
    PanelManager::ShowLastPanelOnHistory();
    EXPECT_TRUE(PanelManager::IsPanelActive<GameOverPanel>());
    EXPECT_EQ(2, shown);
}

}  // namespace
