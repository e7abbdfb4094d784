// Upgrade buttons and panel: prices, availability, purchases, "MAX", incremental events, visibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PanelsFixture.h"
#include "core/AudioCues.h"
#include "engine/audio/AudioSystem.h"
#include "ui/CutRateUpgradeController.h"
#include "ui/KnifeLevelIncrementalController.h"

using namespace suds;

namespace {

// Drives upgrade buttons through simulated taps and money changes, then compares what they show
// with what the preference store holds. A test fills in `buttons`, `startMoney` and any panel
// flags first and calls `Build()` last, since the buttons it inspects exist only after that. The
// helpers read the live widgets and the store on every call, so a check sees the state left by the
// step just before it.
class UpgradeButtonTest : public test::PanelsFixture {
protected:
    UpgradeButtonController& Button(int i) { return *upgradeButtons.at(static_cast<size_t>(i)); }
    bool Interactable(int i) { return Button(i).button->interactable; }
    std::string LevelText(int i) { return Button(i).buttonLevelText->text; }
    std::string PriceText(int i) { return Button(i).buttonPriceText->text; }
    // The default of -99 is no real level, so a key that was never written cannot pass for a
    // stored level 1.
    int StoredLevel(const std::string& upgrade) { return prefs().GetInt(upgrade + "Level", -99); }
};

TEST_F(UpgradeButtonTest, PricesFollowTheFormulaAndTheExplicitListFirst) {
    auto formula = MakeUpgrade("Speed", 100, 50, 10);
    auto listed = MakeUpgrade("Power", 100, 50, 0);
    listed->upgradePrices = {10, 20};
    buttons = {{formula, Panel::startPanel}, {listed, Panel::startPanel}};
    startMoney = 1000;
    Build();

    // With 100, 50 and 10 the step itself grows by 10 per level: 100, then +50 = 150, +60 = 210,
    // +70 = 280. The second button takes levels 1 and 2 from its list. Level 3 is 200 = 100 + 50 +
    // 50, the formula's own level 3 value, so the list entries replace prices without shifting the
    // formula.
    struct Case {
        int button, storedLevel;
        float price;
        std::string text;
    } cases[] = {
        {0, 1, 100, "100"},
        {0, 2, 150, "150"},
        {0, 3, 210, "210"},
        {0, 4, 280, "280"},
        // After the list the formula starts again from the initial price.
        {1, 1, 10, "10"},
        {1, 2, 20, "20"},
        {1, 3, 200, "200"},
    };
    for (const Case& c : cases) {
        // Writing the level straight to the store bypasses the purchase, so `CheckAvailability()`
        // has to be called by hand to make the button read it.
        prefs().SetInt(Button(c.button).upgradeVar->UpgradeName + "Level", c.storedLevel);
        Button(c.button).CheckAvailability();
        EXPECT_EQ(Button(c.button).currentUpgradePrice, c.price) << c.button << " level " << c.storedLevel;
        EXPECT_EQ(PriceText(c.button), c.text);
        EXPECT_EQ(LevelText(c.button), "LEVEL " + std::to_string(c.storedLevel));
    }
    // Level by level in single precision: 4.6f, where the closed form in double or in float lands
    // on a neighbouring float (4.60000007 and 4.60000038).
    Button(0).upgradeVar = MakeUpgrade("Fine", 0.1f, 0.1f, 0.1f);
    // Nine steps lead to level 10: 0.1 plus steps of 0.1, 0.2 and so on up to 0.9, which is 0.1 +
    // 4.5 = 4.6. The comparison is exact on purpose, because a tolerance would also accept the
    // neighbouring floats.
    EXPECT_EQ(Button(0).CalculateCurrentPrice(10), 4.6f);
    EXPECT_EQ(Button(0).CalculateCurrentPrice(1), 0.1f);
}

TEST_F(UpgradeButtonTest, ExactMoneyEnablesAndACentLessDisables) {
    buttons = {{MakeUpgrade("Speed", 100, 50, 10), Panel::startPanel}};
    startMoney = 100;
    Build();
    // A hidden button does not follow the money, so the checks below mean something only if this
    // one is really shown.
    ASSERT_TRUE(Button(0).gameObject()->activeInHierarchy());
    EXPECT_TRUE(Interactable(0));
    EXPECT_EQ(Button(0).buttonNameLabel->text, "Speed");
    EXPECT_EQ(Button(0).buttonNameLabel->color, enabled);
    EXPECT_EQ(Button(0).buttonPriceText->color, enabled);
    EXPECT_EQ(Button(0).buttonIcon->color, enabled);

    // No explicit re-check follows: the money change alone must update a shown button. Only the
    // colours and the interactable state change, while level and price keep their text.
    SetMoney(99.99f);
    EXPECT_FALSE(Interactable(0));
    EXPECT_EQ(LevelText(0), "LEVEL 1");
    EXPECT_EQ(PriceText(0), "100");
    EXPECT_EQ(Button(0).buttonLevelText->color, disabled);
    EXPECT_EQ(Button(0).buttonIcon->color, disabled);

    // Not interactable, so a tap buys nothing.
    Tap(UpgradeButtonAt(0));
    EXPECT_FLOAT_EQ(Money(), 99.99f);
    EXPECT_EQ(StoredLevel("Speed"), 1);
}

TEST_F(UpgradeButtonTest, APurchaseTakesThePriceStoresLevelAndAmountAndPlaysFeedback) {
    buttons = {{MakeUpgrade("Speed", 100, 50, 10), Panel::startPanel},
               {MakeUpgrade("Power", 200, 0, 0), Panel::startPanel}};
    startMoney = 250;
    Build();
    ASSERT_TRUE(Interactable(1));
    const size_t saves = prefs().saves.size();

    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(Money(), 150);
    EXPECT_EQ(StoredLevel("Speed"), 2);
    EXPECT_EQ(prefs().GetFloat("SpeedAmount"), 1.5f);
    // One save holds the payment with what it bought: a crash cannot keep one without the other.
    ASSERT_EQ(prefs().saves.size(), saves + 1);
    EXPECT_EQ(test::SavedValue(prefs().saves.back(), "TotalCurrency", -1.f), 150);
    EXPECT_EQ(test::SavedValue(prefs().saves.back(), "SpeedLevel", -1), 2);
    EXPECT_EQ(test::SavedValue(prefs().saves.back(), "SpeedAmount", -1.f), 1.5f);
    EXPECT_EQ(LevelText(0), "LEVEL 2");
    EXPECT_EQ(PriceText(0), "150");
    EXPECT_TRUE(Interactable(0));
    // The other button re-checked on the money change: 150 no longer buys it.
    EXPECT_FALSE(Interactable(1));
    EXPECT_EQ(incrementalSound->plays, 1);
    EXPECT_EQ(services.haptics.played, (std::vector<platform::Haptic>{platform::Haptic::SoftImpact}));

    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(StoredLevel("Speed"), 3);
    EXPECT_EQ(prefs().GetFloat("SpeedAmount"), 2.f);
    EXPECT_FALSE(Interactable(0));
    EXPECT_EQ(PriceText(0), "210");
}

TEST_F(UpgradeButtonTest, BuyingTheLastLevelShowsMaxAtOnceAndForGood) {
    // The last argument is the highest level that can still be bought. With 2, the purchases at
    // levels 1 and 2 go through and the stored level ends at 3, one past the limit, which is what
    // shows "MAX". With -1 there is no limit.
    buttons = {{MakeUpgrade("Speed", 10, 0, 0, 2), Panel::startPanel},
               {MakeUpgrade("Endless", 10, 0, 0, -1), Panel::startPanel}};
    startMoney = 1000;
    Build();
    prefs().SetInt("EndlessLevel", 500);  // no limit: never "MAX"
    Button(1).CheckAvailability();
    EXPECT_EQ(LevelText(1), "LEVEL 500");
    EXPECT_TRUE(Interactable(1));

    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(LevelText(0), "LEVEL 2");
    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(StoredLevel("Speed"), 3);
    EXPECT_EQ(LevelText(0), "MAX");
    EXPECT_FALSE(Interactable(0));
    // The level text carries the word "MAX", so it must stay active while price and icon are
    // switched off.
    EXPECT_TRUE(Button(0).buttonLevelText->gameObject()->activeSelf());
    EXPECT_FALSE(Button(0).buttonPriceText->gameObject()->activeSelf());
    EXPECT_FALSE(Button(0).buttonIcon->gameObject()->activeSelf());
    EXPECT_EQ(Button(0).buttonNameLabel->color, disabled);

    Tap(UpgradeButtonAt(0));
    // The money change makes the shown button check itself again. Plenty of money must neither
    // bring the price back nor replace "MAX".
    SetMoney(5000);
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(LevelText(0), "MAX");
    EXPECT_FALSE(Button(0).buttonPriceText->gameObject()->activeSelf());
}

TEST_F(UpgradeButtonTest, IncrementalEventsComeBeforeOrAfterThePurchase) {
    buttons = {{MakeUpgrade("CutRate", 100, 0, 0), Panel::startPanel, Kind::CutRate},
               {MakeUpgrade("KnifeLevel", 100, 0, 0), Panel::startPanel, Kind::KnifeLevel}};
    startMoney = 500;
    Build();
    struct Seen {
        float money;
        int level;
    };
    std::vector<Seen> cut, knife;
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Add(nullptr, [&] {
        cut.push_back({Money(), StoredLevel("CutRate")});
    });
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Add(nullptr, [&] {
        knife.push_back({Money(), StoredLevel("KnifeLevel")});
        prefs().SetInt("KnifeIndex", 1);  // as the knives do on this event, without saving
    });

    Tap(UpgradeButtonAt(0));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].money, 500);  // before: the money is not yet taken
    EXPECT_EQ(cut[0].level, 1);
    const size_t saves = prefs().saves.size();
    Tap(UpgradeButtonAt(1));
    ASSERT_EQ(knife.size(), 1u);
    EXPECT_EQ(knife[0].money, 300);  // after: both purchases are booked
    EXPECT_EQ(knife[0].level, 2);
    // What the event's listeners store is saved with the payment, in the purchase's one save.
    ASSERT_EQ(prefs().saves.size(), saves + 1);
    EXPECT_EQ(test::SavedValue(prefs().saves.back(), "TotalCurrency", -1.f), 300);
    EXPECT_EQ(test::SavedValue(prefs().saves.back(), "KnifeIndex", -1), 1);
    EXPECT_EQ(StoredLevel("CutRate"), 2);
}

TEST_F(UpgradeButtonTest, OnlyShownButtonsFollowTheMoneyAndEachShowReChecksWithThePanelsColours) {
    buttons = {{MakeUpgrade("Speed", 100, 50, 10), Panel::startPanel}};
    startMoney = 100;
    Build();
    ASSERT_TRUE(Interactable(0));

    // Play hides the button (its flags name only the start panel): it no longer listens.
    Tap(kStartArea);
    ASSERT_FALSE(Button(0).gameObject()->activeInHierarchy());
    SetMoney(0);
    // The button could not be afforded with 0, yet it keeps its old state. This stale value is the
    // proof that a hidden button ignores money changes.
    EXPECT_TRUE(Interactable(0));
    EXPECT_EQ(Button(0).buttonPriceText->color, enabled);

    // Shown again, it re-checks at once, in the colours the panel has now.
    const Color grey{0.3f, 0.3f, 0.3f, 1};
    // The colour has to change before the panel is shown, since showing is what triggers the
    // re-check that applies it.
    upgradePanel->disabledColor = grey;
    PanelManager::ShowPanel<StartPanel>(false, true);
    ASSERT_TRUE(Button(0).gameObject()->activeInHierarchy());
    EXPECT_FALSE(Interactable(0));
    EXPECT_EQ(Button(0).buttonPriceText->color, grey);
    EXPECT_EQ(Button(0).buttonIcon->color, grey);
    // Being shown also makes the button listen again, so it enables without another explicit
    // check.
    SetMoney(100);
    EXPECT_TRUE(Interactable(0));
}

TEST_F(UpgradeButtonTest, ThePanelShowsEachButtonOnlyBesideTheMainPanelsItsFlagsName) {
    buttons = {{MakeUpgrade("Both", 10, 0, 0), Panel::startPanel | Panel::gamePlayPanel},
               {MakeUpgrade("PlayOnly", 10, 0, 0), Panel::gamePlayPanel},
               {MakeUpgrade("OverOnly", 10, 0, 0), Panel::gameOverPanel}};
    // The panel has flags of its own besides those of the buttons. They name all three main panels
    // here, so that only the buttons' flags decide what is seen.
    upgradePanelFlags = Panel::startPanel | Panel::gamePlayPanel | Panel::gameOverPanel;
    Build();
    auto shown = [&] {
        std::vector<bool> v;
        // `activeInHierarchy` also takes the parents into account, so a hidden upgrade panel would
        // make every entry false.
        for (auto* b : upgradeButtons) v.push_back(b->gameObject()->activeInHierarchy());
        return v;
    };
    EXPECT_TRUE(upgradePanel->gameObject()->activeSelf());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // The title child is not a button.
    EXPECT_EQ(upgradePanel->upgradeButtons.size(), 3u);

    Tap(kStartArea);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));

    Tap(kPauseButton);  // the pause panel is no side panel: the gameplay panel hides, so do the upgrades
    EXPECT_FALSE(upgradePanel->gameObject()->activeSelf());
    Tap(kContinue);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));

    PanelManager::ShowPanel<GameOverPanel>(false, true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(UpgradeButtonTest, ASidePanelNotSelectedLeavesTheUpgradePanelHidden) {
    buttons = {{MakeUpgrade("Both", 10, 0, 0), Panel::startPanel | Panel::gamePlayPanel}};
    // The button's flags include the start panel but the panel's do not, and the panel wins: a
    // button is seen only when both name the current main panel.
    upgradePanelFlags = Panel::gamePlayPanel;
    Build();
    EXPECT_FALSE(upgradePanel->gameObject()->activeSelf());
    Tap(kStartArea);
    EXPECT_TRUE(upgradePanel->gameObject()->activeSelf());
    EXPECT_TRUE(upgradeButtons[0]->gameObject()->activeInHierarchy());
}

TEST_F(UpgradeButtonTest, DamagedStoresAndMissingControllerNeverCrashOrGiveUpgradesAway) {
    auto listed = MakeUpgrade("Power", 100, 50, 0);
    listed->upgradePrices = {10, 20};
    buttons = {{listed, Panel::startPanel},
               {MakeUpgrade("CutRate", 10, 0, 0), Panel::startPanel, Kind::CutRate},
               {MakeUpgrade("KnifeLevel", 10, 0, 0), Panel::startPanel, Kind::KnifeLevel}};
    startMoney = 100;
    Build();
    // A level below 1 would index before the list; one near the top of int would walk the price
    // for seconds and overflow on purchase. Both read as level 1.
    struct Case {
        int stored;
        const char* log;
    } cases[] = {{0, "is below 1"}, {-7, "is below 1"}, {std::numeric_limits<int>::max(), "is above 100000"}};
    // The cases run in order on one button, so the tap after the loop starts from the largest int
    // still in the store. Reading it as level 1 is what makes the purchase write 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().SetInt("PowerLevel", c.stored);
        Button(0).CheckAvailability();
        // 10 is the first list entry, the price of level 1.
        EXPECT_EQ(Button(0).currentUpgradePrice, 10);
        EXPECT_EQ(LevelText(0), "LEVEL 1");
        EXPECT_TRUE(Logged(c.log));
    }
    // The purchase books level 1 bought, with no overflow.
    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(StoredLevel("Power"), 2);
    EXPECT_EQ(Money(), 90);
    // The price walk itself takes any level.
    EXPECT_EQ(Button(0).CalculateCurrentPrice(std::numeric_limits<int>::min()), 100);
    // The result is 100 and not the listed 10, so this function works from the formula alone and
    // the list is applied elsewhere. Levels below 1 add no step and give the initial price.
    EXPECT_EQ(Button(0).CalculateCurrentPrice(0), 100);

    // Without a game controller the price cannot be taken, so nothing is bought, and the
    // incremental buttons announce no improvement either.
    withController = false;
    // Clears the levels left by the first half, so that the second `Build()` starts from an empty
    // store with only the money put back.
    prefs().DeleteAll();
    prefs().SetFloat("TotalCurrency", 100);
    Build();
    int announced = 0;
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Add(nullptr, [&] { ++announced; });
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Add(nullptr, [&] { ++announced; });
    for (int i = 0; i < 3; ++i) {
        // The buttons still look affordable without a controller, so the refusal has to come from
        // the purchase itself.
        ASSERT_TRUE(Interactable(i));
        Tap(UpgradeButtonAt(i));
    }
    EXPECT_EQ(Money(), 100);
    // The CutRate event normally fires before the money is taken, so it must find out that the
    // purchase is impossible before it announces anything.
    EXPECT_EQ(announced, 0);
    for (const char* upgrade : {"Power", "CutRate", "KnifeLevel"}) {
        // Here the default is 1, so a level that was never written counts as not bought, just like
        // a stored 1.
        EXPECT_EQ(prefs().GetInt(std::string(upgrade) + "Level", 1), 1) << upgrade;
        EXPECT_TRUE(Logged(std::string(upgrade) + " is not bought")) << upgrade;
    }
}

class RefusedTapTest : public UpgradeButtonTest {
protected:
    int Refusals() { return engine->audio().StartsOf(AudioCues::ClipName(AudioCue::Refused)); }
    float OffsetX() { return Button(0).transform()->localPosition().x - rest.x; }
    Vec3 rest;
};

TEST_F(RefusedTapTest, AnUnaffordableTapShakesTheButtonBackToRestAndSoundsARefusal) {
    buttons = {{MakeUpgrade("Speed", 100, 50, 10), Panel::startPanel}};
    startMoney = 99;
    Build();
    rest = Button(0).transform()->localPosition();
    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(Refusals(), 1);
    float widest = 0;
    for (int i = 0; i < 10; ++i, Frames()) widest = std::max(widest, std::fabs(OffsetX()));
    EXPECT_GT(widest, 5.f) << "the shake is seen";
    // A second tap mid-shake starts again from the rest position: the button never wanders off.
    Tap(UpgradeButtonAt(0));
    EXPECT_EQ(Refusals(), 2);
    RunFor(UpgradeButtonController::kRefusedShakeSeconds + 0.1f);
    EXPECT_NEAR(OffsetX(), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(Money(), 99);
    EXPECT_EQ(StoredLevel("Speed"), 1);
}

TEST_F(RefusedTapTest, APurchaseThatEmptiesThePurseAndAMaxButtonAreNotRefusals) {
    buttons = {{MakeUpgrade("Speed", 100, 0, 0), Panel::startPanel},
               {MakeUpgrade("Power", 100, 0, 0, 1), Panel::startPanel}};
    startMoney = 100;
    Build();
    prefs().SetInt("PowerLevel", 2);  // its one level is bought
    Button(1).CheckAvailability();
    ASSERT_EQ(LevelText(1), "MAX");
    rest = Button(0).transform()->localPosition();
    Tap(UpgradeButtonAt(0));  // buys with the last money: the click leaves the button too dear
    ASSERT_EQ(StoredLevel("Speed"), 2);
    ASSERT_FALSE(Interactable(0));
    Tap(UpgradeButtonAt(1));
    Frames(5);
    EXPECT_EQ(Refusals(), 0);
    EXPECT_NEAR(OffsetX(), 0.f, 1e-4f);
    Tap(UpgradeButtonAt(0));  // now it is a refusal
    EXPECT_EQ(Refusals(), 1);
}

}  // namespace
