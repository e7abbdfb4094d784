// The start panel: the level starts on the press, its switches, and its currency texts.
#include <gtest/gtest.h>

#include <optional>

#include "PanelsFixture.h"

using namespace suds;

namespace {

// Checks how the start panel begins a level, opens the settings and the variable editor, and shows
// its optional parts and currency texts. SetUp registers a listener before any scene exists; it
// counts the starts and records what was already true when the event came. The tests then build
// the scene, change flags or stored values, and use touches, a direct Show or a raised event to
// make the panel react.
class StartPanelTest : public test::PanelsFixture {
protected:
    void SetUp() override {
        StartPanel::OnLevelStarted.Add(nullptr, [this] {
            ++started;
            // By the time the event is raised the gameplay panel is up and the analytics were told.
            playCurrentAtStart = PanelManager::IsPanelActive<GamePlayPanel>();
            sentAtStart = services.analytics.sent.size();
        });
    }
    int started = 0;
    bool playCurrentAtStart = false;
    size_t sentAtStart = 0;
};

TEST_F(StartPanelTest, PressStartsTheLevelEvenWhenDraggedAwayBeforeRelease) {
    Build();
    ASSERT_TRUE(PanelManager::IsPanelActive<StartPanel>());
    // The level is read at the moment of the touch, not when the panel was shown.
    prefs().SetInt("Level", 7);
    // Drops whatever was sent during the build, so the counts below cover the press alone.
    services.analytics.sent.clear();

    Press(kStartArea);
    // Checked while the finger is still down, so the start cannot have come from the release.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(playCurrentAtStart);
    EXPECT_EQ(sentAtStart, 1u);
    EXPECT_FALSE(start->gameObject()->activeSelf());
    using Sent = platform::RecordingAnalytics::Sent;
    EXPECT_EQ(services.analytics.sent, (std::vector<Sent>{{platform::LevelEvent::Started, 7}}));

    // This point lies inside the pause button, which spans x 410 to 530 and y 840 to 920. A
    // release there without a press must not pause the game.
    MoveTo({500, 900});
    Release();
    Tap(kStartArea);  // the start panel is gone: no second start
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_EQ(services.analytics.sent.size(), 1u);
}

TEST_F(StartPanelTest, SettingsButtonOpensSettingsWithoutStartingAndClosingReturns) {
    int pressed = 0;
    StartPanel::OnSettingsButtonPressed.Add(nullptr, [&] {
        ++pressed;
        // This check runs only if the event is raised, which is why pressed is counted as well.
        EXPECT_TRUE(PanelManager::IsPanelActive<SettingsPanel>());
    });
    Build();
    Tap(kStartSettings);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(PanelManager::IsPanelActive<SettingsPanel>());

    Tap(kClose);
    EXPECT_TRUE(PanelManager::IsPanelActive<StartPanel>());
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_EQ(started, 0);
}

TEST_F(StartPanelTest, ShowAdjustsTheOptionalParts) {
    Build();
    struct Case {
        bool showLevel, showSettings, showDeveloper;
        std::optional<int> storedLevel;
        std::string label;  // expected level text when shown
    } cases[] = {
        {true, false, true, 7, "Level 7"},
        {true, true, false, std::nullopt, "Level 1"},
        {false, true, true, 3, ""},
    };
    for (const Case& c : cases) {
        start->activateShowLevelText = c.showLevel;
        start->activateSettingButton = c.showSettings;
        start->activateDeveloperPage = c.showDeveloper;
        // Emptied so that the last case can tell a label left alone from one rewritten: level 3 is
        // stored there, yet the text must stay empty. With no stored level, the second case
        // expects "Level 1".
        start->levelText->text = "";
        if (c.storedLevel) {
            prefs().SetInt("Level", *c.storedLevel);
        } else {
            prefs().DeleteKey("Level");
        }
        start->Show();
        EXPECT_EQ(start->level->activeSelf(), c.showLevel) << c.label;
        EXPECT_EQ(start->levelText->text, c.label);
        EXPECT_EQ(start->settingsButton->gameObject()->activeSelf(), c.showSettings) << c.label;
        EXPECT_EQ(start->developerPage->gameObject()->activeSelf(), c.showDeveloper) << c.label;
    }
}

TEST_F(StartPanelTest, CurrencyTextsFollowTheTotalsEvenWhenTheDisplayIsOff) {
    Build();
    start->activateCollectable = false;
    prefs().SetFloat("TotalCurrency", 1500);
    prefs().SetFloat("GemTotalCurrency", 20);
    start->collectableText->text = "old";
    start->Show();
    EXPECT_FALSE(start->collectable->activeSelf());
    // Show leaves the text alone while the display is off; the raised event below updates it
    // regardless, turning 1500 into "1.5K".
    EXPECT_EQ(start->collectableText->text, "old");

    GameController::OnTotalMoneyChanged.Raise();
    EXPECT_EQ(start->collectableText->text, "1.5K");
    EXPECT_EQ(start->coinCollectableText->text, "20");

    // Also while the panel is hidden, and with the display switched on at the next Show.
    Press(kStartArea);
    Release();
    // The start panel is hidden by now, so the new text shows that its listener stays registered.
    SetMoney(250);
    EXPECT_EQ(start->collectableText->text, "250");
    start->activateCollectable = true;
    // No event follows this write, so the "3" below can only come from Show.
    prefs().SetFloat("GemTotalCurrency", 3);
    start->Show();
    EXPECT_TRUE(start->collectable->activeSelf());
    EXPECT_EQ(start->coinCollectableText->text, "3");
}

TEST_F(StartPanelTest, DeveloperPageButtonOpensTheVariableEditor) {
    Build();
    start->activateDeveloperPage = true;
    // Show applies the flag to the button; without this call, setting it after Build would have no
    // effect on the screen.
    start->Show();
    ASSERT_FALSE(variableManager->activeSelf());
    Tap(kDeveloper);
    EXPECT_TRUE(variableManager->activeSelf());
    // The button lies over the start area, so this shows that its tap did not reach the area
    // underneath.
    EXPECT_EQ(started, 0);
}

}  // namespace
