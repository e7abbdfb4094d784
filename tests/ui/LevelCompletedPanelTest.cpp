// Level completed panel: the unlock bar's start, label, picture and fill, and the stored item index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelManagerFixture.h"
#include "core/Data.h"
#include "core/WombixExtensions.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/SettingsPanel.h"

using namespace suds;

namespace {

class LevelCompletedPanelTest : public test::PanelManagerFixture {
protected:
    // With startShown false no panel opens by itself. Tests of the unlock index need that, since a
    // show can change the stored index, and tests that alter fields after Build need it so that
    // the first show sees them.
    void Build(bool startShown = true) {
        BuildScene([this, startShown] {
            panel = MakePanel<LevelCompletedPanel>("LevelCompleted");
            Transform* p = panel->transform();
            panel->level = MakeUiObject("Level", p);
            panel->levelText = MakeLabel("LevelText", panel->level->transform());
            panel->collectable = MakeUiObject("Money", p);
            panel->collectableText = MakeLabel("MoneyText", panel->collectable->transform());
            panel->nextLevelButton = MakeButton("Next", p);
            panel->settingsButton = MakeButton("Settings", p);
            panel->progressSlider = MakeUiObject("Progress", p);
            // The panel is handed only progressSlider; the fill and its label are kept here for
            // the checks. Their nesting under the slider matters, because that is how they are
            // tied to the panel.
            fill = MakeUiObject("Fill", panel->progressSlider->transform())->AddComponent<Image>();
            percent = MakeLabel("Percent", fill->transform());
            // The stored item index selects from this list: 0 is the knife, 1 the soap, and 2
            // means there is nothing left to unlock.
            panel->progressSliderImages = {"knife", "soap"};
            panel->openLevelEndProgressSlider = true;
            panel->activateCollectable = true;
            panel->activateShowLevelText = true;
            settings = MakePanel<SettingsPanel>("SettingsPanel");
            return Setup{{panel, settings}, startShown ? panel : nullptr};
        });
    }
    // The level has to be stored before the show, which works out the bar from it.
    void ShowAtLevel(int level) {
        prefs().SetInt(Data::Level, level);
        PanelManager::ShowPanel(panel, false, true);
    }
    int StoredItem() { return prefs().GetInt(Data::CurrentCharacter, 0); }

    LevelCompletedPanel* panel = nullptr;
    SettingsPanel* settings = nullptr;
    Image* fill = nullptr;
    TextLabel* percent = nullptr;
};

TEST_F(LevelCompletedPanelTest, EveryThirdLevelFillsTheBarAndUnlocksTheNextItem) {
    struct Case {
        int level;
        float from, to;
        // The percentage is cut, not rounded: two thirds reads "%66". A full bar reads "UNLOCKED"
        // instead of a number.
        std::string label;
        std::string picture;
        // The rows build on each other and must run in order. Level 3 raises the index to 1 but
        // still shows the knife it has just unlocked; the soap appears from level 4.
        int itemAfter;
    } cases[] = {
        {1, 0.f, 1.f / 3, "%33", "knife", 0},
        {2, 1.f / 3, 2.f / 3, "%66", "knife", 0},
        {3, 2.f / 3, 1.f, "UNLOCKED", "knife", 1},
        {4, 0.f, 1.f / 3, "%33", "soap", 1},
    };
    Build(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ShowAtLevel(c.level);
        // The label is final at once; only the bar animates, from where the last level left it.
        EXPECT_EQ(c.label, percent->text);
        EXPECT_EQ(c.picture, fill->pictureId);
        EXPECT_NEAR(c.from, fill->fillAmount, 0.011f);  // the first step may already be taken
        EXPECT_EQ(c.itemAfter, StoredItem());
        RunFor(0.5f);
        // Halfway through, the bar must have moved clearly but not arrived: for level 1, between
        // 0.1 and 0.333.
        EXPECT_GT(fill->fillAmount, c.from + 0.1f);
        EXPECT_LT(fill->fillAmount, c.to);
        RunFor(0.6f);
        EXPECT_GE(fill->fillAmount, c.to);
        // The last step may carry the bar slightly past its target, so less than 0.01 of overshoot
        // is accepted.
        EXPECT_LT(fill->fillAmount, c.to + 0.01f);
    }
}

TEST_F(LevelCompletedPanelTest, EachShowOnAnUnlockLevelRaisesTheIndexByOne) {
    Build(false);
    // 6 is a multiple of 3, so each show unlocks an item: the index goes 0, 1, 2. The second show
    // took its picture at index 1, hence the soap.
    ShowAtLevel(6);
    ShowAtLevel(6);
    EXPECT_EQ(2, StoredItem());
    EXPECT_EQ("soap", fill->pictureId);
    // Every item unlocked: the bar goes and nothing more is stored.
    ShowAtLevel(9);
    EXPECT_FALSE(panel->progressSlider->activeSelf());
    EXPECT_EQ(2, StoredItem());
}

TEST_F(LevelCompletedPanelTest, TheBarIsHiddenWhenSwitchedOffEmptyOrTheIndexIsNoPicture) {
    struct Case {
        const char* what;
        bool on;
        std::vector<std::string> pictures;
        // With one picture only index 0 is valid, so 1 is just past the end and -1 is below the
        // range.
        int item;
    } cases[] = {
        {"switched off", false, {"knife"}, 0},
        {"no pictures", true, {}, 0},
        {"index past the list", true, {"knife"}, 1},
        {"damaged index", true, {"knife"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().SetInt(Data::CurrentCharacter, c.item);
        Build(false);
        panel->openLevelEndProgressSlider = c.on;
        panel->progressSliderImages = c.pictures;
        // Level 3 would normally unlock an item, so the unchanged index below shows that a hidden
        // bar also skips the unlock.
        ShowAtLevel(3);
        EXPECT_FALSE(panel->progressSlider->activeSelf());
        EXPECT_EQ(c.item, StoredItem());
        // The next case calls Build again, so the scene is loaded anew in between, with one frame
        // to follow.
        engine->scenes.LoadScene("Panels");
        Frames(1);
    }
}

TEST_F(LevelCompletedPanelTest, ShowsTheLevelAndMoneyAndItsButtonsDoTheirWork) {
    prefs().SetInt(Data::Level, 5);
    prefs().SetFloat(Data::TotalCurrency, 2500);
    Build(true);
    EXPECT_EQ("Level 5", panel->levelText->text);
    // Compared through the shared formatter, so this checks which amount is shown and not how it
    // is written.
    EXPECT_EQ(WombixExtensions::WX_ConvertNumberToString(2500, true), panel->collectableText->text);
    EXPECT_FALSE(panel->settingsButton->gameObject()->activeSelf());

    int next = 0;
    bool coveredWhenRaised = false;
    LevelCompletedPanel::OnNextLevelButtonPressed.Add(nullptr, [&] { ++next; });
    LevelCompletedPanel::OnSettingsButtonPressed.Add(
        nullptr, [&] { coveredWhenRaised = PanelManager::IsPanelActive<SettingsPanel>(); });
    panel->nextLevelButton->Click();
    EXPECT_EQ(1, next);
    // The switch is off after Build; it takes another show for the button to appear.
    panel->activateSettingButton = true;
    PanelManager::ShowPanel(panel, false, true);
    ASSERT_TRUE(panel->settingsButton->gameObject()->activeSelf());
    panel->settingsButton->Click();
    EXPECT_TRUE(coveredWhenRaised);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(LevelCompletedPanelTest, SaysWhatTheLevelEarnedAndCountsGemsThatArriveLate) {
    // Stored before Build, this is the base for what the level earned: 6.5 - 4 = 2.5 gems at
    // first, 8 - 4 = 4 later.
    prefs().SetFloat(Data::GemTotalCurrency, 4);
    Build(false);
    panel->earnedText = MakeLabel("Earned", panel->transform());
    // Prices per kind of dish: two plates at 10 and one glass at 8 make 28 for 3 dishes.
    panel->dishMoney = {10, 5, 6, 8, 9};
    // Gems saved during the level, two plates and a glass of the third kind cleaned.
    prefs().SetFloat(Data::GemTotalCurrency, 6.5f);
    prefs().SetInt(Data::PlateCount, 2);
    prefs().SetInt(Data::GlassCount2, 1);
    ShowAtLevel(3);
    Frames(1);
    EXPECT_EQ(LevelCompletedPanel::EarnedText(2.5f, 3, 28), panel->earnedText->text);
    // The literal text is checked as well, because the line above only compares EarnedText with
    // itself.
    EXPECT_NE(std::string::npos, panel->earnedText->text.find("3 DISHES CLEANED: +28 IN THE FRIDGE"))
        << panel->earnedText->text;
    // An end obstacle's gems are counted half a second after the panel shows.
    prefs().SetFloat(Data::GemTotalCurrency, 8);
    // No new show is needed: the gem count is read again on a later frame, so late gems still
    // reach the line.
    Frames(1);
    EXPECT_EQ(LevelCompletedPanel::EarnedText(4, 3, 28), panel->earnedText->text);
    EXPECT_EQ(0u, panel->earnedText->text.find("+4 GEMS"));

    // A panel outside the runner levels has no dishes to speak of and hides the line.
    panel->dishMoney.clear();
    Frames(1);
    EXPECT_FALSE(panel->earnedText->gameObject()->activeSelf());
}

}  // namespace
