// Gameplay panel: its switches and buttons, the flying collect images and the stacked counter's payout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelManagerFixture.h"
#include "core/Data.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "ui/GamePlayPanel.h"
#include "ui/PausePanel.h"

using namespace suds;

namespace {

// Tests call Build themselves, so each can store preferences first and have the opening show read
// them. googletest creates a new fixture object for each test, so the session variables start
// fresh.
class GamePlayPanelTest : public test::PanelManagerFixture {
protected:
    void Build() {
        // Not a first run: the controller keeps the stored values the test sets.
        prefs().SetFloat(Data::Version, 1);
        // The callback creates the objects and returns the panels together with the one to open
        // with. The gameplay panel opens here, so its references and switches must be set before
        // the callback returns.
        BuildScene([this] {
            auto* cam = GameObject::Create("Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<Camera>();
            // Ten units back from the origin, where a pickup that is not moved sits. That puts the
            // pickup at the screen centre, which the money image test relies on.
            cam->transform()->SetPosition({0, 0, -10});

            controller = GameObject::Create("GameController")->AddComponent<GameController>();
            controller->sessionCurrency = session;
            controller->gemSessionCurrency = gemSession;

            // The inactive holder keeps the template out of sight while the template's own active
            // flag stays on. It also sits outside the panel, so LiveImages does not count it.
            auto* holder = GameObject::Create("Templates");
            holder->SetActive(false);
            imageTemplate = MakeUiObject("CoinImage", holder->transform());
            imageTemplate->AddComponent<Image>()->pictureId = "coin";

            panel = MakePanel<GamePlayPanel>("GamePlay");
            Transform* p = panel->transform();
            panel->retryButton = MakeButton("Retry", p);
            panel->pauseButton = MakeButton("Pause", p);
            panel->doneButton = MakeButton("Done", p);
            panel->undoButton = MakeButton("Undo", p);
            panel->nextButton = MakeButton("Next", p);
            panel->levelTextObject = MakeUiObject("Level", p);
            panel->levelText = MakeLabel("LevelText", panel->levelTextObject->transform());
            panel->collectable = MakeUiObject("Money", p, {200, 400});
            panel->collectableText = MakeLabel("MoneyText", panel->collectable->transform());
            landing = MakeUiObject("MoneyIcon", panel->collectable->transform(), {-60, 0}, {40, 40});
            panel->gemCollectable = MakeUiObject("Gems", p, {200, 300});
            panel->gemCollectableText = MakeLabel("GemText", panel->gemCollectable->transform());
            panel->slidePoint = MakeUiObject("SlidePoint", p, {200, 400});
            panel->gemSlidePoint = MakeUiObject("GemSlidePoint", p, {200, 300});
            panel->collectableCounter = MakeUiObject("Counter", p, {0, 200});
            // This label doubles as the running sum: StackCollectableOnUI takes the number from
            // the text and adds to it, so "+5" followed by 3 gives "+8".
            panel->collectableCounterText =
                MakeLabel("CounterText", panel->collectableCounter->transform(), "+0");
            panel->collectableCounterImage =
                MakeUiObject("CounterIcon", panel->collectableCounter->transform(), {-50, 0})
                    ->AddComponent<Image>();
            panel->collectableCounter->SetActive(false);
            // The controller holds these same two variable objects, so the panel and the
            // controller work on one session amount rather than on two copies.
            panel->sessionCurrency = session;
            panel->gemSessionCurrency = gemSession;
            panel->activateCollectable = true;
            panel->openLevelText = true;
            panel->showPauseButton = true;

            pause = MakePanel<PausePanel>("Pause");
            return Setup{{panel, pause}, panel};
        });
    }

    // Matches part of the name, so a copy still counts if its name has something added to the
    // template's. It looks at direct children only: an image parented deeper in the panel would be
    // missed.
    int LiveImages() const {
        int n = 0;
        for (Transform* c : panel->transform()->children())
            if (c->gameObject()->name().find("CoinImage") != std::string::npos) ++n;
        return n;
    }
    // Returns null when no image is in flight, so the tests assert the count before they use the
    // result.
    Transform* FirstImage() const {
        for (Transform* c : panel->transform()->children())
            if (c->gameObject()->name().find("CoinImage") != std::string::npos) return c;
        return nullptr;
    }
    float StoredGems() { return prefs().GetFloat(Data::GemTotalCurrency, 0); }
    std::string CounterText() const { return panel->collectableCounterText->text; }

    std::shared_ptr<FloatVariable> session = std::make_shared<FloatVariable>("SessionCurrency");
    std::shared_ptr<FloatVariable> gemSession = std::make_shared<FloatVariable>("GemSessionCurrency");
    // Plain pointers to scene objects, null until Build has run. The scene owns what they point
    // to, so they must not be used once a test has destroyed the object.
    GameController* controller = nullptr;
    GamePlayPanel* panel = nullptr;
    PausePanel* pause = nullptr;
    GameObject* imageTemplate = nullptr;
    GameObject* landing = nullptr;
};

TEST_F(GamePlayPanelTest, ShowFollowsTheSwitchesAndWritesTheLevelAndTheCounters) {
    prefs().SetInt(Data::Level, 7);
    prefs().SetFloat(Data::TotalCurrency, 1200);
    prefs().SetFloat(Data::GemTotalCurrency, 40);
    Build();
    EXPECT_FALSE(panel->retryButton->gameObject()->activeSelf());
    EXPECT_TRUE(panel->pauseButton->gameObject()->activeSelf());
    EXPECT_EQ("Level 7", panel->levelText->text);
    EXPECT_TRUE(panel->collectable->activeSelf());
    EXPECT_TRUE(panel->gemCollectable->activeSelf());

    // The counters add what this level has collected so far to the stored totals.
    session->Value = 300;
    gemSession->Value = 2;
    // All four switches are set against what the opening show displayed, so the checks after
    // ShowPanel cannot pass on leftover state. The event below still has to refresh both texts
    // with activateCollectable off.
    panel->showRetryButton = true;
    panel->showPauseButton = false;
    panel->openLevelText = false;
    panel->activateCollectable = false;
    GameController::OnTotalMoneyChanged.Raise();
    // Money is 1200 stored + 300 session = 1500, shortened to "1.5K"; gems are 40 + 2 = 42, short
    // enough to be written out.
    EXPECT_EQ("1.5K", panel->collectableText->text);
    EXPECT_EQ("42", panel->gemCollectableText->text);

    PanelManager::ShowPanel(panel, false, true);
    EXPECT_TRUE(panel->retryButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->pauseButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->levelTextObject->activeSelf());
    EXPECT_FALSE(panel->collectable->activeSelf());
    EXPECT_FALSE(panel->gemCollectable->activeSelf());
}

TEST_F(GamePlayPanelTest, TheIdlePlayerTakingControlShowsTheJoystickUntilThePanelIsGone) {
    Build();
    GameObject* stick = MakeUiObject("IdleJoystick", panel->transform());
    panel->idleJoystick = stick->AddComponent<Joystick>();
    // Hidden by hand first, so that only the event can be what shows it.
    stick->SetActive(false);
    // The idle player raises it as IdlePlayerController::OnIdlePlayerActive.
    GameEvents::IdlePlayerActive.Raise();
    EXPECT_TRUE(stick->activeSelf());

    stick->SetActive(false);
    // The events are static and outlive the panel. A listener left behind would be called for a
    // destroyed object, so destruction has to remove the panel's subscriptions.
    DestroyImmediate(panel->gameObject());
    EXPECT_FALSE(GameEvents::IdlePlayerActive.HasListeners());
    EXPECT_FALSE(GameController::OnStackCollectableOnUI.HasListeners());
}

TEST_F(GamePlayPanelTest, ACopyKeepsTheDesignerFieldsAndStartsItsRunTimeStateAfresh) {
    Build();
    panel->showRetryButton = true;
    panel->StackCollectableOnUI(imageTemplate, 5, 1, false);
    RunFor(0.3f);  // the punch is over: the stacked routine is pending
    // Zero means no routine. The copy must be made while the original has one pending, or the
    // later check for zero on the copy would prove nothing.
    ASSERT_NE(0u, *panel->collectedCounterCoroutine);

    GamePlayPanel* copy = Instantiate(panel);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->showRetryButton);
    EXPECT_TRUE(copy->showPauseButton);
    EXPECT_TRUE(copy->activateCollectable);
    EXPECT_TRUE(copy->openLevelText);
    EXPECT_EQ(copy->sessionCurrency, session);
    EXPECT_EQ(copy->gemSessionCurrency, gemSession);
    // References inside the panel's tree point at the copy's own objects.
    ASSERT_TRUE(copy->collectableCounterText);
    EXPECT_NE(copy->collectableCounterText.Get(), panel->collectableCounterText.Get());
    // Two steps up from the label: its parent is the counter, and the counter's parent is the
    // panel. This shows the whole branch was copied, not just the label.
    EXPECT_EQ(copy->collectableCounterText->transform()->parent()->parent(), copy->transform());
    EXPECT_TRUE(copy->retryButton && copy->pauseButton && copy->doneButton && copy->undoButton &&
                copy->nextButton && copy->levelText && copy->collectable && copy->gemCollectable &&
                copy->slidePoint && copy->gemSlidePoint && copy->collectableCounter &&
                copy->collectableCounterImage);

    // No pending routine of its own, and not initialized: its start-up subscribes it.
    EXPECT_EQ(0u, *copy->collectedCounterCoroutine);
    // Counted after Instantiate, so the difference comes from Initialize alone. The second call
    // must add nothing, otherwise one money change would be handled twice.
    size_t listeners = GameController::OnTotalMoneyChanged.ListenerCount();
    copy->Initialize();
    EXPECT_EQ(listeners + 1, GameController::OnTotalMoneyChanged.ListenerCount());
    copy->Initialize();
    EXPECT_EQ(listeners + 1, GameController::OnTotalMoneyChanged.ListenerCount());
}

TEST_F(GamePlayPanelTest, EveryActivationRestartsTime) {
    Build();
    // A slowed clock stands in for whatever was left over from before; showing the panel has to
    // put the scale back to 1.
    engine->time.timeScale = 0.25f;
    PanelManager::ShowPanel(panel, false, true);
    EXPECT_EQ(1.f, engine->time.timeScale);
}

TEST_F(GamePlayPanelTest, DoneHidesItselfAndUndoAfterRaisingItsEventWhileUndoAndNextStayUsable) {
    Build();
    // Switched on here because the later checks are about which buttons a click hides, so all
    // three must start visible.
    for (Button* b : {panel->doneButton.Get(), panel->undoButton.Get(), panel->nextButton.Get()})
        b->gameObject()->SetActive(true);
    std::vector<std::string> heard;
    GamePlayPanel::OnDoneButtonPressed.Add(nullptr, [&] {
        // Records the button's state at the moment of the event. "done(visible)" proves that
        // listeners run before the button is hidden, which a check after the click could not tell.
        heard.push_back(panel->doneButton->gameObject()->activeSelf() ? "done(visible)" : "done(hidden)");
    });
    GamePlayPanel::OnUndoButtonPressed.Add(nullptr, [&] { heard.push_back("undo"); });
    GamePlayPanel::OnNextButtonPressed.Add(nullptr, [&] { heard.push_back("next"); });

    // Undo goes first because the click on Done hides it along with Done itself.
    panel->undoButton->Click();
    panel->doneButton->Click();
    EXPECT_FALSE(panel->GetDoneButton()->activeSelf());
    EXPECT_FALSE(panel->GetUndoButton()->activeSelf());
    EXPECT_TRUE(panel->GetNextButton()->activeSelf());
    panel->nextButton->Click();
    EXPECT_EQ((std::vector<std::string>{"undo", "done(visible)", "next"}), heard);
}

TEST_F(GamePlayPanelTest, PauseButtonCoversPlayAndRetryAsksForARestart) {
    Build();
    bool pausedWhenRaised = false;
    // The check runs inside the listener, so the pause panel must already be active when the event
    // is raised, not merely after the click returns.
    GamePlayPanel::OnPauseButtonPressed.Add(
        nullptr, [&] { pausedWhenRaised = PanelManager::IsPanelActive<PausePanel>(); });
    panel->pauseButton->Click();
    EXPECT_TRUE(pausedWhenRaised);
    // The covered gameplay panel is the single history entry.
    ASSERT_EQ(1u, manager->_history.size());
    EXPECT_EQ(manager->_history.back().Get(), panel);

    int restarts = 0;
    GamePlayPanel::OnLevelRestart.Add(nullptr, [&] { ++restarts; });
    // Called directly because Build leaves showRetryButton unset, which keeps the button itself
    // hidden.
    panel->RetryButtonClicked();
    EXPECT_EQ(1, restarts);
}

TEST_F(GamePlayPanelTest, StackedAmountsAddUpOnTheCounterAndArePaidOutOnce) {
    // Second call before and after the first punch has ended: one payout of the sum either way.
    Build();
    // The punch lasts 0.2 s: a gap of 0.1 s lands inside it, one of 0.5 s in the 1 s wait that
    // follows.
    for (float gap : {0.1f, 0.5f}) {
        SCOPED_TRACE(gap);
        // The second round reuses the scene, and the first one has left 8 gems stored.
        prefs().SetFloat(Data::GemTotalCurrency, 0);
        panel->StackCollectableOnUI(imageTemplate, 5, 1, true);
        EXPECT_TRUE(panel->collectableCounter->activeSelf());
        EXPECT_EQ("+5", CounterText());
        RunFor(gap);
        panel->StackCollectableOnUI(imageTemplate, 3, 1, true);
        EXPECT_EQ("+8", CounterText());

        // 0.2 s punch, 1 s wait, 0.75 s to the payout.
        RunFor(1.8f);
        // The second call starts the timing again: burst after 0.2 + 1 = 1.2 s, payout at 1.95 s,
        // so nothing is stored at 1.8 s. With the 0.5 s gap, the first call's own payout would
        // have come 1.45 s after the second call, so this also shows that it was dropped.
        EXPECT_EQ(0.f, StoredGems());
        EXPECT_FALSE(panel->collectableCounter->activeSelf());
        EXPECT_EQ("+0", CounterText());
        EXPECT_EQ(6, LiveImages());
        RunFor(0.3f);
        EXPECT_EQ(8.f, StoredGems());
        // The last argument, true, sends the amount to the stored gems, so the session money must
        // stay untouched.
        EXPECT_EQ(0.f, session->Value);
        // Long enough for a second payout to show up if one were still pending, and for the six
        // images to finish.
        RunFor(2.f);
        EXPECT_EQ(8.f, StoredGems());
        EXPECT_EQ(0, LiveImages());
    }
}

TEST_F(GamePlayPanelTest, WhilePausedTheCounterHoldsButTheBurstAndPayoutRunOnRealTime) {
    Build();
    session->Value = 10;
    // With time stopped, 3 s pass, well beyond the 1.2 s the counter needs when time runs, yet it
    // must still stand there unpaid.
    engine->time.timeScale = 0;
    panel->StackCollectableOnUI(imageTemplate, 5, 1, false);
    RunFor(3.f);
    EXPECT_TRUE(panel->collectableCounter->activeSelf());
    EXPECT_EQ("+5", CounterText());
    EXPECT_EQ(0, LiveImages());

    engine->time.timeScale = 1;
    // Punch and wait take at most 1.2 s of running time, so the burst has just begun. Time stops
    // again here, and the 0.9 s run below has to cover the 0.75 s to the payout.
    RunFor(1.35f);
    ASSERT_EQ(6, LiveImages());
    engine->time.timeScale = 0;
    Transform* image = FirstImage();
    Vec3 before = image->position();
    RunFor(0.3f);
    EXPECT_NE(before, image->position());
    RunFor(0.6f);
    // Not saved: the amount joins the level's session money.
    EXPECT_EQ(15.f, session->Value);
    // With false as the last argument, the 5 goes on top of the session's 10 and no gems are
    // stored.
    EXPECT_EQ(0.f, StoredGems());
    RunFor(0.5f);
    EXPECT_EQ(0, LiveImages());
}

TEST_F(GamePlayPanelTest, StoppingTheRoutineDuringItsWaitCancelsThePayout) {
    Build();
    panel->StackCollectableOnUI(imageTemplate, 5, 1, true);
    RunFor(0.5f);
    // At 0.5 s the routine is in its 1 s wait. Deactivating the panel stops it, and the 3 s that
    // follow would otherwise have reached the payout at 1.95 s.
    panel->gameObject()->SetActive(false);
    RunFor(3.f);
    EXPECT_EQ(0.f, StoredGems());
}

TEST_F(GamePlayPanelTest, ACounterThatHoldsNoNumberCountsFromZero) {
    Build();
    // The text cannot be read as a number, so the sum starts from 0 and 0 + 4 gives "+4". The bad
    // text is logged rather than silently dropped.
    panel->collectableCounterText->text = "+x1";
    panel->StackCollectableOnUI(imageTemplate, 4, 1, true);
    EXPECT_EQ("+4", CounterText());
    EXPECT_TRUE(Logged("stacked counter reads '+x1'"));
}

TEST_F(GamePlayPanelTest, MoneyImagesStartAtTheCollectedObjectOnScreenAndEndAtTheCounter) {
    Build();
    auto* pickup = GameObject::Create("Pickup");
    // A count of zero is valid input and creates no image.
    panel->SlideCollectableMoneyImageOnScreen(pickup->transform(), imageTemplate, 0.5f, 0);
    EXPECT_EQ(0, LiveImages());

    panel->SlideCollectableMoneyImageOnScreen(pickup->transform(), imageTemplate, 0.5f, 3);
    ASSERT_EQ(3, LiveImages());
    // The camera looks at the pickup head on: it shows at the screen centre.
    EXPECT_NEAR(270.f, FirstImage()->position().x, 1e-3f);
    EXPECT_NEAR(480.f, FirstImage()->position().y, 1e-3f);
    RunFor(0.6f);
    Vec3 end = panel->slidePoint->transform()->position();
    ASSERT_EQ(3, LiveImages());
    // At 0.6 s the images are past their 0.5 s flight but still alive near the slide point; by 0.8
    // s they must be gone.
    EXPECT_LT(glm::distance(FirstImage()->position(), end), 30.f);
    RunFor(0.2f);
    EXPECT_EQ(0, LiveImages());

    // However many it is asked for, one pickup sends a bounded number.
    panel->SlideCollectableMoneyImageOnScreen(pickup->transform(), imageTemplate, 0.5f, 100000);
    // The earlier images were checked to be gone, so this count belongs to the last call alone.
    EXPECT_EQ(GameController::kMostMoneyImages, LiveImages());
}

TEST_F(GamePlayPanelTest, AGemImageShrinksAndFliesToTheGemCounter) {
    Build();
    auto* pickup = GameObject::Create("Pickup");
    panel->SlideCollectableImageOnScreen(pickup->transform(), imageTemplate, 0.5f);
    ASSERT_EQ(1, LiveImages());
    // The image is already at a fifth of full size as soon as the call returns.
    EXPECT_EQ(Vec3(0.2f), FirstImage()->localScale());
    RunFor(0.45f);
    ASSERT_EQ(1, LiveImages());
    // The gem slide point sits 100 units below the money one in Build, so a tolerance of 10 tells
    // the two targets apart.
    EXPECT_LT(glm::distance(FirstImage()->position(), panel->gemSlidePoint->transform()->position()), 10.f);
    // This brings the total to 0.55 s, just past the 0.5 s flight.
    RunFor(0.1f);
    EXPECT_EQ(0, LiveImages());
}

}  // namespace
