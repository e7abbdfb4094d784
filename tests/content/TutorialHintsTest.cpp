// The first level's hints: one at a time, each until the player has done what it says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Scenes.h"
#include "core/Data.h"
#include "runner/PlayerController.h"
#include "runner/TutorialHintsController.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

class TutorialHintsTest : public test::SceneFixture {
protected:
    void Load(int tutorial) {
        prefs().SetFloat(Data::Version, 1);
        prefs().SetInt(Data::Tutorial, tutorial);
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("Level 1"));
        Frames(2);
        // The hints live on the gameplay panel, which is hidden until the start tap.
        engine->ForEachObject([&](GameObject* o) {
            if (!hints) hints = o->GetComponent<TutorialHintsController>();
            return true;
        });
        ASSERT_NE(hints, nullptr);
        player = GameObject::Find("Player")->GetComponent<PlayerController>();
        Tap({270, 430});
        Frames(2);
    }
    // Only the hint of `step` is shown (none for -1).
    void ExpectShowing(int step) {
        EXPECT_EQ(hints->Current(), step);
        for (int s = 0; s < TutorialHintsController::kStepCount; ++s)
            EXPECT_EQ(hints->hints[static_cast<size_t>(s)]->activeSelf(), s == step) << "hint " << s;
    }
    bool HandShows() { return hints->hand->gameObject()->activeSelf(); }
    // Drags sideways across the track and back for `seconds`.
    void Sweep(float seconds) {
        Press({270, 300});
        for (float t = 0; t < seconds; t += 1 / 60.f) {
            MoveTo({270 + 120 * std::sin(t * 3), 300});
            Frames(1);
        }
        Release();
    }
    // Drags sideways until `done` (at most ten seconds).
    template <class F>
    void SweepUntil(F done) {
        Press({270, 300});
        for (float t = 0; t < 10 && !done(); t += 1 / 60.f) {
            MoveTo({270 + 250 * std::sin(t * 5), 300});  // across all three pits
            Frames(1);
        }
        Release();
    }

    TutorialHintsController* hints = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(TutorialHintsTest, SteeringHintStaysUntilThePlayerSteersAndItsHandGivesWayToTheFinger) {
    Load(0);
    ExpectShowing(TutorialHintsController::Steer);
    EXPECT_TRUE(HandShows());
    RunFor(4);  // no steering: the hint waits however long it takes
    ExpectShowing(TutorialHintsController::Steer);

    Press({270, 300});
    Frames(1);
    EXPECT_FALSE(HandShows()) << "one hand at a time: the finger's";
    MoveTo({300, 300});
    Frames(5);
    Release();
    Frames(1);
    EXPECT_FALSE(hints->Done(TutorialHintsController::Steer)) << "a nudge is not steering yet";
    EXPECT_TRUE(HandShows());

    Sweep(1.f);
    RunFor(TutorialHintsController::kMinimumSeconds);
    EXPECT_TRUE(hints->Done(TutorialHintsController::Steer));
    EXPECT_NE(hints->Current(), TutorialHintsController::Steer);
}

TEST_F(TutorialHintsTest, EachPartOfTheRunBringsItsOwnHint) {
    Load(0);
    Sweep(2.f);
    // The road: steering learnt, the cut hint until a knife cuts (or the road ends).
    for (int i = 0; i < 60 * 60 && !player->isMiniGame; ++i) {
        Frames(1);
        if (hints->Current() == TutorialHintsController::Cut) {
            EXPECT_FALSE(hints->Done(TutorialHintsController::Cut));
        }
    }
    ASSERT_TRUE(player->isMiniGame);
    Frames(1);
    ExpectShowing(TutorialHintsController::Pour);
    RunFor(2);  // the cup is being taken: standing still teaches nothing
    EXPECT_EQ(hints->Current(), TutorialHintsController::Pour);
    // (Moving from pit to pit is learnt in PourIsLearntByMovingBetweenPits; this pour is short.)
    for (int i = 0; i < 60 * 60 && hints->Current() != TutorialHintsController::Shoot; ++i) Frames(1);
    ExpectShowing(TutorialHintsController::Shoot);
    RunFor(2);
    EXPECT_EQ(hints->Current(), TutorialHintsController::Shoot);
    SweepUntil([&] { return hints->Done(TutorialHintsController::Shoot); });
    EXPECT_TRUE(hints->Done(TutorialHintsController::Shoot));
    RunFor(TutorialHintsController::kMinimumSeconds);
    ExpectShowing(-1);
    EXPECT_FALSE(HandShows());
}

// At the machine: the pour hint goes once the player drags the cup from one pit to another, and not
// while the pits only pass under a runner standing still.
TEST_F(TutorialHintsTest, PourIsLearntByMovingBetweenPits) {
    Load(0);
    GameObject* pitA = GameObject::Create("Pit A");
    GameObject* pitB = GameObject::Create("Pit B");
    player->isMiniGame = true;  // as the machine's gate makes it
    RunFor(TutorialHintsController::kMinimumSeconds + 0.1f);  // the steering hint had its time
    ExpectShowing(TutorialHintsController::Pour);
    player->currentDispenser = pitA;
    RunFor(1);
    player->currentDispenser = pitB;  // the pits pass under a runner that does not steer
    RunFor(TutorialHintsController::kMinimumSeconds);
    EXPECT_EQ(hints->Current(), TutorialHintsController::Pour);
    Press({270, 300});
    for (int i = 0; i < 20; ++i) {
        MoveTo({270.f + 10.f * static_cast<float>(i), 300});
        if (i == 5) player->currentDispenser = pitA;
        if (i == 15) player->currentDispenser = pitB;
        Frames(1);
    }
    Release();
    Frames(1);
    EXPECT_TRUE(hints->Done(TutorialHintsController::Pour));
    ExpectShowing(-1);
}

TEST_F(TutorialHintsTest, APlayerPastTheTutorialSeesNoHint) {
    Load(1);
    Sweep(0.5f);
    RunFor(2);
    ExpectShowing(-1);
    EXPECT_FALSE(HandShows());
}

}  // namespace
