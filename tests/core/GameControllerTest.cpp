// Game controller: start-up, level transitions, pickups and the events it listens to.
#include <gtest/gtest.h>

#include <limits>

#include "core/CoreFixture.h"
#include "core/Data.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"
#include "ui/IncomeIncremental.h"
#include "ui/LevelSliderController.h"

namespace suds::test {
namespace {

using platform::LevelEvent;
using Sent = platform::RecordingAnalytics::Sent;

// Drives a real controller inside a loaded scene and judges it by what it leaves behind: stored
// preferences, session currencies, raised events, recorded analytics and log lines. A case writes
// the preferences and the fixture's switches first, because opening the scene is when the
// controller reads them. It then calls the controller directly or raises one of the static UI
// events the controller listens to. Delayed counts and scene loads do not land within the call, so
// a case runs time or frames forward before checking them.
class GameControllerTest : public CoreFixture {};

TEST_F(GameControllerTest, StartUpAppliesFrameSettingsSoundAndChecksAnalytics) {
    // The setting has to be stored before the scene opens, since start-up is what turns it into a
    // volume of 0.
    prefs().SetString(Data::Sound, Data::Disabled);
    Open("Level 1");
    EXPECT_FALSE(engine->time.multiTouchEnabled);
    EXPECT_EQ(engine->time.targetFrameRate, 60);
    EXPECT_EQ(engine->audio().volume, 0.f);
    EXPECT_EQ(services.haptics.initCount, 1);
    EXPECT_TRUE(Logged("Gorvan is initialized"));
    ASSERT_NE(RunnerGameController::instance.Get(), nullptr);
    EXPECT_EQ(RunnerGameController::instance.Get(), controller());
}

TEST_F(GameControllerTest, PanelsInitializedClearsTheSessionMoneyOnly) {
    // Both sessions start above zero, so a reset and an untouched value can be told apart after
    // start-up.
    session->Value = 12;
    gemSession->Value = 3;
    Open("Level 1");
    EXPECT_EQ(session->Value, 0);
    EXPECT_EQ(gemSession->Value, 3);
}

TEST_F(GameControllerTest, IncomeIsTheStoredIncomeLevelMinusOneAndRisesWithEachUpgrade) {
    // Stored level 3 gives income 2. Each upgrade event adds one without a scene reload, so two
    // events give 4.
    prefs().SetInt("IncomeLevel", 3);
    Open("Level 1");
    EXPECT_EQ(controller()->income, 2);
    IncomeIncremental::OnIncomeIncrementalUpgraded.Raise();
    IncomeIncremental::OnIncomeIncrementalUpgraded.Raise();
    EXPECT_EQ(controller()->income, 4);
}

TEST_F(GameControllerTest, IncomeKeyComesFromTheAssetNameNotTheUpgradeName) {
    // The income upgrade is the one at index 2. With its asset renamed, the level stored under
    // IncomeLevel is no longer its key, so the income is 0 and not 5 - 1 = 4.
    upgrades[2]->name = "IncomeAsset";
    prefs().SetInt("IncomeLevel", 5);
    Open("Level 1");
    EXPECT_EQ(controller()->income, 0);
}

TEST_F(GameControllerTest, TooFewUpgradesLogsAndGivesNoIncome) {
    // Two entries leave only indices 0 and 1, so the income lookup at index 2 finds nothing.
    // Start-up must log that and carry on with an income of 0.
    upgrades.resize(2);
    Open("Level 1");
    EXPECT_EQ(controller()->income, 0);
    EXPECT_TRUE(Logged("no income upgrade at index 2"));
    EXPECT_EQ(prefs().GetFloat(Data::Version), 1.f);
}

TEST_F(GameControllerTest, LevelCompletedTwiceCountsOnce) {
    Open("Level 3");
    float startMoney = prefs().GetFloat(Data::TotalCurrency);
    session->Value = 10;
    gemSession->Value = 2;
    LevelSliderController::value = 5;
    int saves = prefs().saveCount;
    // Start-up may already have sent events; clearing them lets the empty check below speak for
    // the completion alone.
    services.analytics.sent.clear();
    int raised = 0;
    std::vector<int> levelWhenShown;
    GameController::OnLevelCompleted.Add(nullptr, [&raised] { ++raised; });
    LevelCompletedPanel::OnLevelCompletedPanelShown.Add(
        nullptr, [&] { levelWhenShown.push_back(prefs().GetInt(Data::Level)); });

    // The second call must change nothing. If it counted, the level would go from 1 to 3 and the
    // total would rise by 20 instead of 10.
    controller()->LevelCompleted();
    controller()->LevelCompleted();

    EXPECT_EQ(raised, 1);
    // The panel comes up before the stored level rises, and a runner level sends nothing here.
    EXPECT_EQ(levelWhenShown, (std::vector<int>{1}));
    EXPECT_TRUE(services.analytics.sent.empty());
    EXPECT_EQ(prefs().GetInt(Data::Level), 2);
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), startMoney + 10);
    EXPECT_EQ(prefs().GetFloat(Data::GemTotalCurrency), 2);
    EXPECT_EQ(session->Value, 10);  // cleared later, by the next scene's panels
    EXPECT_EQ(LevelSliderController::value, 0);
    EXPECT_TRUE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    EXPECT_FALSE(PanelManager::GetPanel<ProbeGamePlayPanel>()->gameObject()->activeSelf());
    // The level, money and gem changes go out in a single save, and the repeated call adds no
    // second one.
    EXPECT_EQ(prefs().saveCount, saves + 1);
}

TEST_F(GameControllerTest, AWinThrowsConfettiInFrontOfTheCamera) {
    Open("Level 3");
    // The burst is placed relative to the main camera, so one is made when the scene brings none.
    // The tag is set because the lookup is for the main camera, not for any camera.
    if (!Camera::main()) {
        GameObject* made = GameObject::Create("Cam");
        made->SetTag("MainCamera");
        made->AddComponent<Camera>();
    }
    ASSERT_NE(Camera::main(), nullptr);
    GameObject* cam = Camera::main()->gameObject();
    controller()->LevelCompleted();
    int bursts = 0, particles = 0;
    engine->ForEachObject([&](GameObject* o) {
        // Returning true keeps the walk going, so objects that are not bursts are skipped and
        // every burst is checked.
        if (o->name() != "ParticleBurst") return true;
        ++bursts;
        particles += o->GetComponent<ParticleSystem>()->particleCount();
        // The dot product of the offset from the camera with its forward direction is positive
        // only in the half-space ahead: a burst 5 units straight ahead gives 5, one 5 units behind
        // gives -5.
        EXPECT_GT(glm::dot(o->transform()->position() - cam->transform()->position(), cam->transform()->forward()), 0.f);
        return true;
    });
    EXPECT_GE(bursts, 1);
    EXPECT_GT(particles, 0);
}

TEST_F(GameControllerTest, LevelCompletedInTheSameSceneSendsCompletedThenStarted) {
    // With passLevel off, a win advances the level without leaving the scene, so this path raises
    // its own event and reports both the end of one level and the start of the next.
    passLevel = false;
    // A stored version marks a returning player. Without it the first-run defaults could replace
    // the level and money set below.
    prefs().SetFloat(Data::Version, 1);
    prefs().SetInt(Data::Level, 7);
    prefs().SetFloat(Data::TotalCurrency, 30);
    Open("Level 1");
    session->Value = 9;
    int raised = 0;
    GameController::OnLevelCompletedSameScene.Add(nullptr, [&raised] { ++raised; });

    controller()->LevelCompleted();

    // Completed carries the level just won, 7, and Started the one after the increase, 8, so the
    // first must be sent before or with the old number.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(services.analytics.sent,
              (std::vector<Sent>{{LevelEvent::Completed, 7}, {LevelEvent::Started, 8}}));
    EXPECT_TRUE(Logged("Gorvan Level Completed: Level7"));
    EXPECT_TRUE(Logged("Gorvan Level Started Event: Level8"));
    EXPECT_EQ(prefs().GetInt(Data::Level), 8);
    // The 9 in the session is not banked on this path; the total stays at 30 and the gameplay
    // panel stays up.
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), 30);
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
}

// A stored level or income level out of play's reach reads as 1 instead of overflowing.
TEST_F(GameControllerTest, StoredLevelsOutOfReachReadAsOneAndNeverOverflow) {
    struct Case {
        int stored;
        bool pass;
        // The expected level after one win. An out-of-range value is read as 1 and so becomes 2,
        // while the highest level has nowhere to go and stays.
        int after;
    };
    const Case cases[] = {
        {std::numeric_limits<int>::max(), true, 2},
        {std::numeric_limits<int>::max(), false, 2},
        {std::numeric_limits<int>::min(), true, 2},
        {-1, false, 2},
        {Data::HighestStoredLevel, true, Data::HighestStoredLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.pass ? " pass" : " same scene"));
        passLevel = c.pass;
        prefs().SetFloat(Data::Version, 1);
        prefs().SetInt(Data::Level, c.stored);
        prefs().SetInt("IncomeLevel", c.stored);
        // Only the first element has the address of the array, so the scene is opened once and
        // later cases reload it in the same engine. The loop must take its cases by reference for
        // this to hold.
        if (&c == cases) {
            Open("Level 1");
        } else {
            engine->LoadSceneNow("Level 1");
            Frames(1);
        }
        // Income is the level minus one: 99999 for the highest level, and 0 for the out-of-range
        // ones because they read as 1.
        EXPECT_EQ(controller()->income, c.stored == Data::HighestStoredLevel ? c.stored - 1 : 0);
        controller()->LevelCompleted();
        EXPECT_EQ(prefs().GetInt(Data::Level), c.after);
        // An out-of-range income level is also replaced in the store by 1, not merely ignored
        // while reading.
        EXPECT_EQ(prefs().GetInt("IncomeLevel"), c.stored == Data::HighestStoredLevel ? c.stored : 1);
    }
    EXPECT_TRUE(Logged("the stored IncomeLevel 2147483647 is outside 1 to 100000; reading it as 1"));
    EXPECT_TRUE(Logged("the stored Level -2147483648 is outside 1 to 100000; reading it as 1"));
    EXPECT_TRUE(Logged("level 100000 is the highest level; it stays at 100000"));
}

TEST_F(GameControllerTest, NonFiniteStoredAmountsAreRepairedToTheirFirstRunValuesOnceAndSaved) {
    const float inf = std::numeric_limits<float>::infinity();
    prefs().SetFloat(Data::Version, 1);
    prefs().SetFloat(Data::TotalCurrency, std::numeric_limits<float>::quiet_NaN());
    prefs().SetFloat(Data::GemTotalCurrency, inf);
    prefs().SetFloat("IncomeAmount", -inf);
    prefs().SetFloat(Data::HighscoreZPos, 12.5f);
    Open("Level 1");
    // The fallback of -1 separates a key that was repaired to 0 from one that was removed.
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency, -1), 0);
    EXPECT_EQ(prefs().GetFloat(Data::GemTotalCurrency, -1), 0);
    EXPECT_EQ(prefs().GetFloat("IncomeAmount", -1), 3);  // the upgrade's initial value
    // A finite amount next to the broken ones must come through unchanged.
    EXPECT_EQ(prefs().GetFloat(Data::HighscoreZPos, -1), 12.5f);
    ASSERT_FALSE(prefs().saves.empty());
    // Looks into the latest saved snapshot, since a repair held only in memory would be lost when
    // the game closes.
    EXPECT_EQ(test::SavedValue(prefs().saves.back(), Data::TotalCurrency, -1.f), 0);
    EXPECT_TRUE(Logged("the stored TotalCurrency NaN is not a number; repairing it to 0"));
    EXPECT_TRUE(Logged("the stored GemTotalCurrency +inf is not a number; repairing it to 0"));
    EXPECT_TRUE(Logged("the stored IncomeAmount -inf is not a number; repairing it to 3"));
    engine->LoadSceneNow("Level 1");
    Frames(1);
    int repairs = 0;
    // Each matching line adds 1. The reload meets finite values already, so the count stays at
    // three, one for each broken key.
    for (const auto& line : logged().lines) repairs += line.text.find("is not a number") != std::string::npos;
    EXPECT_EQ(repairs, 3) << "one line each, and none on the next start";
}

TEST_F(GameControllerTest, MoneyThatWouldNotStayANumberIsNotAdded) {
    Open("Level 1");
    controller()->SetMoneyCollectable(10);
    // 10 plus infinity is infinity, so the sum is dropped and the earlier 10 is kept.
    controller()->SetMoneyCollectable(std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), 10);
    EXPECT_TRUE(Logged("would not leave a number; the total stays 10"));
}

TEST_F(GameControllerTest, LevelCompletedOutsideGameplayDoesNothing) {
    // The scene opens with a panel other than gameplay active, and a win reported then must not
    // raise the level.
    startOnGamePlay = false;
    Open("Level 1");
    controller()->LevelCompleted();
    EXPECT_EQ(prefs().GetInt(Data::Level), 1);
    EXPECT_FALSE(PanelManager::IsPanelActive<LevelCompletedPanel>());
}

// Income is added to the amount, the fraction is dropped for the images only, and half of the rest
// is sent, capped at 20. With 5 at income level 3 the sum is 7, giving 3 images and a count of 7;
// 7.9 at level 1 gives 3 images but counts 7.9; 40 at level 3 gives 42, whose half of 21 is cut to
// 20.
TEST_F(GameControllerTest, CollectMoneyFliesHalfTheWholeAmountAndCountsHalfASecondLater) {
    struct Case {
        float amount;
        int incomeLevel;
        int images;
        float counted;
    };
    // However large the amount and the income, a pickup sends a bounded number of images.
    for (Case c :
         {Case{5, 1, 2, 5}, Case{1, 1, 0, 1}, Case{5, 3, 3, 7}, Case{7.9f, 1, 3, 7.9f}, Case{40, 3, 20, 42},
          Case{5, Data::HighestStoredLevel, 20, 5 + Data::HighestStoredLevel - 1}, Case{1e9f, 1, 20, 1e9f}}) {
        SCOPED_TRACE(c.amount);
        prefs().SetInt("IncomeLevel", c.incomeLevel);
        Open("Level 1");
        auto* coin = GameObject::Create("Coin");
        controller()->CollectMoney(coin, c.amount, false, false);
        ASSERT_EQ(gamePlay()->moneyImages.size(), 1u);
        EXPECT_EQ(gamePlay()->moneyImages[0], c.images);
        EXPECT_EQ(gamePlay()->lastTime, 0.5f);
        // 0.4 seconds is short of the half-second delay, and the further 0.2 takes it past, so the
        // two checks bracket the moment of counting.
        RunFor(0.4f);
        EXPECT_EQ(session->Value, 0);
        RunFor(0.2f);
        EXPECT_FLOAT_EQ(session->Value, c.counted);
        // The last argument is false here, so the picked-up object stays in the scene; passing
        // true has it removed.
        EXPECT_TRUE(coin->IsAlive());
    }
}

TEST_F(GameControllerTest, DelayedCountRunsOnRealTimeEvenWhenTheGameIsPaused) {
    Open("Level 1");
    // A time scale of 0 stops game time. A count that waited on scaled time would never arrive.
    engine->time.timeScale = 0;
    controller()->Collect(GameObject::Create("Gem"), 2, false, true);
    EXPECT_EQ(gamePlay()->gemSlides, 1);
    RunFor(0.6f);
    EXPECT_EQ(gemSession->Value, 2);
    EXPECT_EQ(GameObject::Find("Gem"), nullptr);
}

TEST_F(GameControllerTest, DelayedCountSurvivesASceneLoad) {
    Open("Level 1");
    controller()->CollectMoney(GameObject::Create("Coin"), 4, false, true);
    // The reload replaces the controller that took the pickup, so the pending count must not
    // depend on that object staying alive.
    controller()->RestartGame();  // clears the session, then the count lands in the new scene
    RunFor(0.6f);
    EXPECT_EQ(session->Value, 4);
}

TEST_F(GameControllerTest, SaveCollectableGoesStraightToTheStoredTotalWithTheIncome) {
    int changed = 0;
    GameController::OnTotalMoneyChanged.Add(nullptr, [&changed] { ++changed; });
    for (bool money : {true, false}) {
        SCOPED_TRACE(money ? "money" : "gems");
        prefs().SetInt("IncomeLevel", 2);  // income 1
        Open("Level 1");
        // The totals are read after opening, because start-up may itself write them.
        float moneyBefore = prefs().GetFloat(Data::TotalCurrency);
        float gemsBefore = prefs().GetFloat(Data::GemTotalCurrency);
        session->Value = 4;
        gemSession->Value = 4;
        // Reset after opening for the same reason, so that only the pickup's own event is counted.
        changed = 0;
        if (money) {
            controller()->CollectMoney(GameObject::Create("Coin"), 6, true, false);
        } else {
            controller()->Collect(GameObject::Create("Gem"), 6, true, false);
        }
        RunFor(0.6f);
        // The counted session is cleared, not increased; the other one is left alone.
        EXPECT_EQ(session->Value, money ? 0 : 4);
        EXPECT_EQ(gemSession->Value, money ? 4 : 0);
        // Income level 2 adds 1 to the 6 collected, so 7 reaches the total of the collected kind
        // and the other total stays put.
        EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), moneyBefore + (money ? 7 : 0));
        EXPECT_EQ(prefs().GetFloat(Data::GemTotalCurrency), gemsBefore + (money ? 0 : 7));
        EXPECT_EQ(changed, 1);
    }
}

TEST_F(GameControllerTest, OnUIStacksTheBareAmountAndLeavesTheCountToThePanel) {
    selection = MoneyCollectSelection::onUI;
    prefs().SetInt("IncomeLevel", 4);
    Open("Level 1");
    int collected = 0;
    GameController::OnCollectableCollected.Add(nullptr, [&collected] { ++collected; });
    controller()->Collect(GameObject::Create("Gem"), 3, false, false);
    controller()->CollectMoney(GameObject::Create("Coin"), 5, false, false);
    // Income level 4 would add 3 to each pickup. The panel receives 3 and 5 rather than 6 and 8,
    // so the income is not in the stacked amounts.
    EXPECT_EQ(gamePlay()->stacked, (std::vector<float>{3, 5}));
    EXPECT_TRUE(gamePlay()->moneyImages.empty());
    RunFor(0.6f);
    EXPECT_EQ(session->Value, 0);
    EXPECT_EQ(gemSession->Value, 0);
    // The collected event is still raised for each pickup, even though the controller leaves the
    // sessions alone in this mode.
    EXPECT_EQ(collected, 2);
}

TEST_F(GameControllerTest, WithoutAGameplayPanelAPickupIsLoggedShowsNothingAndStillCounts) {
    Open("Level 1");
    // The panel is destroyed at once rather than at the end of a frame, so the pickup below
    // already finds none.
    DestroyImmediate(gamePlay()->gameObject());
    auto* coin = GameObject::Create("Coin");
    controller()->CollectMoney(coin, 4, false, true);
    EXPECT_TRUE(Logged("no gameplay panel in this scene"));
    RunFor(0.6f);
    EXPECT_EQ(session->Value, 4);
    EXPECT_EQ(GameObject::Find("Coin"), nullptr);
}

TEST_F(GameControllerTest, SpendingMayTakeTheTotalBelowZero) {
    Open("Level 1");
    // Spending uses the same calls as earning, with a negative amount. There is no floor at zero:
    // from 0 the totals go to -50 and -2.
    controller()->SetMoneyCollectable(-50);
    controller()->SetCollectable(-2);
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), -50);
    EXPECT_EQ(prefs().GetFloat(Data::GemTotalCurrency), -2);
}

TEST_F(GameControllerTest, GameOverShowsThePanelAndSendsFailed) {
    Open("Level 1");
    int raised = 0;
    GameController::OnGameOver.Add(nullptr, [&raised] { ++raised; });
    LevelSliderController::value = 3;
    session->Value = 6;
    float money = prefs().GetFloat(Data::TotalCurrency);
    controller()->GameOver();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(PanelManager::IsPanelActive<GameOverPanel>());
    // Failed reports the current level, which does not rise. The session money is neither banked
    // nor cleared at this point.
    EXPECT_EQ(services.analytics.sent, (std::vector<Sent>{{LevelEvent::Failed, 1}}));
    EXPECT_EQ(LevelSliderController::value, 0);
    EXPECT_EQ(prefs().GetInt(Data::Level), 1);
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), money);
    EXPECT_EQ(session->Value, 6);
}

TEST_F(GameControllerTest, RestartButtonsReloadTheSceneAndClearBothSessions) {
    Open("Level 4");
    int loads = engine->scenes.loadCount();
    session->Value = 3;
    gemSession->Value = 3;
    GameOverPanel::OnRestartButtonPressed.Raise();
    // The sessions are cleared within the event itself, while the load happens only once the
    // engine has settled.
    EXPECT_EQ(session->Value, 0);
    EXPECT_EQ(gemSession->Value, 0);
    Settle();
    EXPECT_EQ(engine->scenes.loadCount(), loads + 1);
    EXPECT_EQ(active(), "Level 4");
    GamePlayPanel::OnLevelRestart.Raise();
    Settle();
    EXPECT_EQ(engine->scenes.loadCount(), loads + 2);
}

TEST_F(GameControllerTest, NextLevelButtonOpensTheFridge) {
    Open("Level 4");
    session->Value = 8;
    gemSession->Value = 2;
    LevelCompletedPanel::OnNextLevelButtonPressed.Raise();
    EXPECT_EQ(session->Value, 0);
    // Moving on clears the money session only; a restart clears the gems as well.
    EXPECT_EQ(gemSession->Value, 2);
    Settle();
    EXPECT_EQ(active(), "FillTheFridge");
    EXPECT_EQ(prefs().GetInt(Data::Tutorial), 1);
}

TEST_F(GameControllerTest, LoadNextLevelPicksTheRunnerSceneAndNeverLevelOne) {
    struct Case {
        int level;
        const char* line;
        const char* scene;
    };
    // Levels wrap in tens, with multiples of ten staying 10: 11 becomes 1, 13 becomes 3 and 20
    // becomes 10. A result of 1 opens Level 2 instead, so Level 1 is not picked again.
    for (Case c : {Case{1, "Check 2: Real Level - 1 , Scene Count - 13", "Level 2"},
                   Case{10, "Check 1: Real Level - 10 , Scene Count - 13", "Level 10"},
                   Case{11, "Check 2: Real Level - 1 , Scene Count - 13", "Level 2"},
                   Case{20, "Check 1: Real Level - 10 , Scene Count - 13", "Level 10"},
                   Case{13, "Check 2: Real Level - 3 , Scene Count - 13", "Level 3"}}) {
        SCOPED_TRACE(c.level);
        prefs().SetFloat(Data::Version, 1);
        prefs().SetInt(Data::Level, c.level);
        // The dish counts start at 4 so that clearing them on the way out is visible.
        for (int kind = 0; kind < 4; ++kind) prefs().SetInt("GlassCount" + std::to_string(kind), 4);
        prefs().SetInt(Data::PlateCount, 4);
        Open("FillTheFridge");
        services.analytics.sent.clear();
        session->Value = 5;
        FillManager::NextButton.Raise();
        EXPECT_EQ(session->Value, 0);
        Settle();
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(active(), c.scene);
        // In the runner mode the completed event is sent here, on leaving the fridge, and not when
        // the runner level is won. It carries the stored level, not the wrapped one.
        EXPECT_EQ(services.analytics.sent, (std::vector<Sent>{{LevelEvent::Completed, c.level}}));
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(prefs().GetInt("GlassCount" + std::to_string(kind), -1), 0) << kind;
        EXPECT_EQ(prefs().GetInt(Data::PlateCount, -1), 0);
        EXPECT_EQ(prefs().GetInt(Data::FillTutorial), 2);
    }
}

TEST_F(GameControllerTest, LoadNextLevelInASameSceneModeReloadsIt) {
    passLevel = false;
    Open("Level 5");
    int loads = engine->scenes.loadCount();
    DrawerController::OnNextButtonPressed.Raise();
    Settle();
    // The scene name is the same before and after, so only the load count shows that a reload took
    // place.
    EXPECT_EQ(engine->scenes.loadCount(), loads + 1);
    EXPECT_EQ(active(), "Level 5");
}

TEST_F(GameControllerTest, LoadNextLevelWithoutRunnerScenesLoadsNothing) {
    // Only the fridge scene is registered, with an empty builder, so there is no runner scene to
    // choose. The controller is added by hand and its mode set directly.
    engine->scenes.Register("FillTheFridge", [](Scene&) {});
    engine->LoadSceneNow("FillTheFridge");
    auto* gc = GameObject::Create("GC")->AddComponent<GameController>();
    gc->passLevel = true;
    gc->LoadNextLevel();
    EXPECT_FALSE(engine->scenes.HasPendingLoad());
    EXPECT_TRUE(Logged("Content error"));
}

TEST_F(GameControllerTest, ADestroyedControllerHearsNothingAndItsSuccessorTakesOver) {
    Open("Level 1");
    GameController* first = controller();
    GameOverPanel::OnRestartButtonPressed.Raise();
    Settle();
    ASSERT_NE(controller(), nullptr);
    // The old pointer is only compared; its object is gone after the reload and must not be read.
    EXPECT_NE(controller(), first);
    // Exactly one listener means the old controller let go and the new one took its place. Two
    // would handle each event twice, and none would leave the buttons dead.
    EXPECT_EQ(IncomeIncremental::OnIncomeIncrementalUpgraded.ListenerCount(), 1u);
    EXPECT_EQ(FillManager::NextButton.ListenerCount(), 1u);
    EXPECT_EQ(PanelManager::OnPanelsInitialized.ListenerCount(), 1u);
}

TEST_F(GameControllerTest, ASecondControllerInTheSceneRemovesItselfAndSubscribesNothing) {
    Open("Level 1");
    GameController* first = controller();
    auto* extra = GameObject::Create("Extra");
    extra->AddComponent<RunnerGameController>();
    Frames(1);
    EXPECT_EQ(controller(), first);
    EXPECT_EQ(RunnerGameController::instance.Get(), first);
    // Only the extra component goes; the object that held it stays alive. Looking it up by the
    // base type also finds the derived controller.
    EXPECT_EQ(extra->GetComponent<GameController>(), nullptr);
    EXPECT_TRUE(extra->IsAlive());
    EXPECT_EQ(GamePlayPanel::OnLevelRestart.ListenerCount(), 1u);
}

TEST_F(GameControllerTest, OpenInstagramPageOpensTheProfileLink) {
    Open("Level 1");
    controller()->OpenInstagramPage();
    EXPECT_EQ(services.urls.opened, (std::vector<std::string>{"instagram://user?username=wombix.games"}));
}

TEST_F(GameControllerTest, OpenInstagramPageRefusesAForeignAccountName) {
    // The samples cover a query separator, a space, path characters and a letter outside ASCII,
    // which could change the link's meaning or break it.
    for (const char* bad : {"studio&x=1", "a b", "", "x/../y", "n\xc3\xa4me"}) {
        SCOPED_TRACE(bad);
        // The account name is set before the scene opens, so that the controller of this round is
        // built with it.
        account = bad;
        Open("Level 1");
        controller()->OpenInstagramPage();
        EXPECT_TRUE(services.urls.opened.empty());
        EXPECT_TRUE(Logged("refused"));
    }
}

}  // namespace
}  // namespace suds::test
