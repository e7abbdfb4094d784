// Panel manager: start-up order, switching by class, the overlay history and the background rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelManagerFixture.h"
#include "core/Data.h"
#include "ui/GamePlayPanel.h"
#include "ui/PausePanel.h"
#include "ui/SettingsPanel.h"

using namespace suds;

namespace {

// Writes every call it gets into a shared journal.
class ProbePanel : public ComponentT<ProbePanel, Panel> {
public:
    // Panels of one test share a single journal, so the order of calls across panels can be
    // compared. Without a journal nothing is written.
    std::vector<std::string>* journal = nullptr;
    void Initialize() override { Note("init"); }
    // The base class acts first, so the entry is written once the panel has really been shown.
    void Show() override {
        Panel::Show();
        Note("show");
    }
    void Hide() override {
        Panel::Hide();
        Note("hide");
    }

private:
    // Entries have the form "show:A": the call, then the name of the panel's object.
    void Note(const std::string& what) {
        if (journal) journal->push_back(what + ":" + name());
    }
};

// Adds nothing of its own; it exists so that a lookup for ProbePanel has a derived class to match.
class DerivedProbePanel : public ComponentT<DerivedProbePanel, ProbePanel> {};

// Not a ProbePanel, so lookups by that class must pass over it. It keeps no journal, and its own
// hides don't appear in the expected lists.
class OtherPanel : public ComponentT<OtherPanel, Panel> {
public:
    void Initialize() override {}
};

class PanelManagerTest : public test::PanelManagerFixture {
protected:
    // Hooks the panel up to the journal before the manager starts, so that its start-up calls are
    // recorded too.
    ProbePanel* Probe(const std::string& name) {
        auto* p = MakePanel<ProbePanel>(name);
        p->journal = &journal;
        return p;
    }
    std::vector<std::string> journal;
};

TEST_F(PanelManagerTest, StartUpInitializesAndHidesInListOrderThenShowsTheStartingPanel) {
    ProbePanel *a = nullptr, *b = nullptr, *c = nullptr;
    BuildScene([&] {
        a = Probe("A");
        b = Probe("B");
        c = Probe("C");
        PanelManager::OnPanelsInitialized.Add(nullptr, [&] { journal.push_back("initialized"); });
        return Setup{{a, b, c}, b};
    });
    // Each panel is hidden right after its own initialization, not after the whole list has been
    // initialized. The event comes last, when the starting panel is already visible.
    EXPECT_EQ((std::vector<std::string>{"init:A", "hide:A", "init:B", "hide:B", "init:C", "hide:C", "show:B",
                                        "initialized"}),
              journal);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_TRUE(PanelManager::IsPanelActive<ProbePanel>());
    EXPECT_EQ(manager->_currentPanel.Get(), b);
}

TEST_F(PanelManagerTest, AListenerWiredInAnEarlierPanelsInitializeHearsTheLaterPanelsHide) {
    int hides = 0;
    int shows = 0;
    struct Wiring : ComponentT<Wiring, Panel> {
        int* hides = nullptr;
        int* shows = nullptr;
        void Initialize() override {
            // The lambdas copy these plain pointers to the test's counters, so they need no access
            // to the panel's fields when they run.
            int* h = hides;
            int* s = shows;
            GamePlayPanel::OnGamePlayPanelHide.Add(this, [h] { ++*h; });
            GamePlayPanel::OnGamePlayPanelShown.Add(this, [s] { ++*s; });
        }
    };
    BuildScene([&] {
        auto* w = MakePanel<Wiring>("Wiring");
        w->hides = &hides;
        w->shows = &shows;
        auto* g = MakePanel<GamePlayPanel>("GamePlay");
        // The order matters: Wiring is initialized first, so its listeners are in place when the
        // gameplay panel gets its start-up hide.
        return Setup{{w, g}, nullptr};
    });
    // The one hide comes from start-up. No starting panel was named, so there is no show to count.
    EXPECT_EQ(1, hides);
    EXPECT_EQ(0, shows);
}

TEST_F(PanelManagerTest, NoStartingPanelLeavesEveryPanelHiddenAndStillRaisesTheEvent) {
    int initialized = 0;
    ProbePanel* a = nullptr;
    BuildScene([&] {
        a = Probe("A");
        PanelManager::OnPanelsInitialized.Add(nullptr, [&] { ++initialized; });
        return Setup{{a}, nullptr};
    });
    EXPECT_EQ(1, initialized);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(PanelManager::IsPanelActive<ProbePanel>());
    // Asking for the base class would match whichever panel is current, so false here means there
    // is none.
    EXPECT_FALSE(PanelManager::IsPanelActive<Panel>());
}

TEST_F(PanelManagerTest, ShowingTheCurrentPanelAgainHidesAndShowsIt) {
    ProbePanel* a = nullptr;
    BuildScene([&] {
        a = Probe("A");
        return Setup{{a}, a};
    });
    journal.clear();
    // The second argument decides whether the current panel is remembered in the history, the
    // third whether it is closed first. Closing applies even when the current panel is the one
    // being shown.
    PanelManager::ShowPanel(a, false, true);
    EXPECT_EQ((std::vector<std::string>{"hide:A", "show:A"}), journal);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // Without closing, the panel is only shown again.
    journal.clear();
    PanelManager::ShowPanel(a, false, false);
    EXPECT_EQ((std::vector<std::string>{"show:A"}), journal);
}

TEST_F(PanelManagerTest, ShowByClassVisitsEveryMatchIncludingDerivedClassesAndTheLastBecomesCurrent) {
    ProbePanel *first = nullptr, *derived = nullptr;
    OtherPanel* other = nullptr;
    BuildScene([&] {
        first = Probe("First");
        other = MakePanel<OtherPanel>("Other");
        derived = MakePanel<DerivedProbePanel>("Derived");
        derived->journal = &journal;
        return Setup{{first, other, derived}, other};
    });
    journal.clear();
    PanelManager::ShowPanel<ProbePanel>(false, true);
    // Showing First closes Other, which writes no entry. Derived is the next match, so First is
    // closed in turn and Derived stays as the current panel.
    EXPECT_EQ((std::vector<std::string>{"show:First", "hide:First", "show:Derived"}), journal);
    EXPECT_EQ(manager->_currentPanel.Get(), derived);
    EXPECT_FALSE(other->gameObject()->activeSelf());
    // GetPanel returns the first match in list order, while the class-wide show above ended on the
    // last one.
    EXPECT_EQ(PanelManager::GetPanel<ProbePanel>(), first);
    EXPECT_EQ(PanelManager::GetPanel<DerivedProbePanel>(), derived);
    EXPECT_TRUE(PanelManager::IsPanelActive<ProbePanel>());
    EXPECT_FALSE(PanelManager::IsPanelActive<OtherPanel>());

    // A class with no panel in the list changes nothing.
    journal.clear();
    PanelManager::ShowPanel<GamePlayPanel>(true, true);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(manager->_currentPanel.Get(), derived);
    // Although the history was asked for, nothing is remembered when no panel matches.
    EXPECT_TRUE(manager->_history.empty());
    EXPECT_EQ(PanelManager::GetPanel<GamePlayPanel>(), nullptr);
}

// Adds the real gameplay, pause and settings panels to a probe panel. Its tests follow how the
// history grows and shrinks, and when a trip to the background pauses the game.
class PanelHistoryTest : public PanelManagerTest {
protected:
    // The flag chooses whether gameplay is the scene's starting panel or is reached by a switch
    // from the probe; the background rule treats the two differently.
    void Build(bool startOnGamePlay) {
        BuildScene([&] {
            start = Probe("Start");
            gamePlay = MakePanel<GamePlayPanel>("GamePlay");
            pause = MakePanel<PausePanel>("Pause");
            settings = MakePanel<SettingsPanel>("Settings");
            // The two panel classes have no common pointer type that the conditional could pick by
            // itself, so one side is cast to Panel*.
            return Setup{{start, gamePlay, pause, settings},
                         startOnGamePlay ? static_cast<Panel*>(gamePlay) : start};
        });
        // Leaves the history empty, so whatever a test finds there was put there by its own steps.
        if (!startOnGamePlay) PanelManager::ShowPanel<GamePlayPanel>(false, true);
    }
    // A full round trip, leaving and coming back, without a frame in between.
    void Background() {
        engine->SetApplicationPaused(true);
        engine->SetApplicationPaused(false);
    }
    ProbePanel* start = nullptr;
    GamePlayPanel* gamePlay = nullptr;
    PausePanel* pause = nullptr;
    SettingsPanel* settings = nullptr;
};

TEST_F(PanelHistoryTest, PauseThenSettingsAndBackAgainReturnsToPlayWithAnEmptyHistory) {
    Build(false);
    PanelManager::ShowPanel<PausePanel>(true, true);
    EXPECT_EQ(0.f, engine->time.timeScale);
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    // The history now holds gameplay and then pause; the newest entry is at the back and is the
    // first to be returned to.
    ASSERT_EQ(2u, manager->_history.size());
    EXPECT_EQ(manager->_history.back().Get(), pause);

    PanelManager::ShowLastPanelOnHistory();
    EXPECT_TRUE(PanelManager::IsPanelActive<PausePanel>());
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    // Leaving the settings leads back to the pause panel, so time has to stay frozen.
    EXPECT_EQ(0.f, engine->time.timeScale);

    PanelManager::ShowLastPanelOnHistory();
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_TRUE(gamePlay->gameObject()->activeSelf());
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_TRUE(manager->_history.empty());
    // Showing the gameplay panel sets time running again, so no separate step is needed to resume.
    EXPECT_EQ(1.f, engine->time.timeScale);

    // Nothing left to return to.
    PanelManager::ShowLastPanelOnHistory();
    // With an empty history the call leaves the current panel as it is, rather than closing it.
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_TRUE(gamePlay->gameObject()->activeSelf());
}

TEST_F(PanelHistoryTest, GoingToTheBackgroundDuringPlayShowsThePausePanel) {
    Build(false);
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<PausePanel>());
    ASSERT_EQ(1u, manager->_history.size());
    EXPECT_EQ(manager->_history.back().Get(), gamePlay);
    // The tracking flag belongs to the gameplay-first scenes only.
    EXPECT_FALSE(Data::GetBool(Data::AppTrackingTransparencyShown, false));

    // Already paused: a second trip to the background stacks nothing.
    Background();
    // The pause panel is current now, so the rule for running play no longer applies and the
    // history doesn't grow.
    EXPECT_EQ(1u, manager->_history.size());
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<SettingsPanel>());
    // The two entries are gameplay and pause. The trip to the background with the settings open
    // added none.
    EXPECT_EQ(2u, manager->_history.size());
}

TEST_F(PanelHistoryTest, AGamePlayFirstSceneSkipsThePauseOnlyTheFirstTime) {
    Build(true);
    // The first trip stores the flag instead of pausing; the second one finds it set and shows the
    // pause panel.
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_TRUE(Data::GetBool(Data::AppTrackingTransparencyShown, false));
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<PausePanel>());
}

TEST_F(PanelHistoryTest, AGamePlayFirstSceneWithTheFlagAlreadyStoredPausesAtOnce) {
    // Stored before the scene is built, as if an earlier session had already used up the one
    // skipped pause.
    Data::SetBool(Data::AppTrackingTransparencyShown, true);
    Build(true);
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<PausePanel>());
}

TEST_F(PanelHistoryTest, FrozenTimeOrAnotherPanelOrResumingDoesNothing) {
    Build(false);
    // Gameplay is still the current panel here, so the stopped clock alone must keep the pause
    // panel away.
    engine->time.timeScale = 0;
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_TRUE(manager->_history.empty());

    engine->time.timeScale = 1;
    // Time runs again, but the current panel is now the probe, so this time it is the panel that
    // rules out a pause.
    PanelManager::ShowPanel<ProbePanel>(false, true);
    Background();
    EXPECT_TRUE(PanelManager::IsPanelActive<ProbePanel>());
    EXPECT_TRUE(manager->_history.empty());

    // Coming back never pauses, even when play is running by then.
    engine->SetApplicationPaused(true);
    // Gameplay becomes current while the application is in the background, so just the resume call
    // is left to set off a pause.
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    engine->SetApplicationPaused(false);
    EXPECT_TRUE(PanelManager::IsPanelActive<GamePlayPanel>());
    EXPECT_TRUE(manager->_history.empty());
}

}  // namespace
