// Merge clicker: slots, buying, merging the lowest pair and the tap speed-up.
#include <gtest/gtest.h>

#include "MergeFixture.h"
#include "engine/render/MeshRenderer.h"
#include "merge/AddBallUpgradeButtonController.h"
#include "merge/BallController.h"
#include "merge/ClickerGamePlayPanel.h"
#include "merge/MergeBallUpgradeButtonController.h"
#include "merge/MergeClickerGameController.h"

namespace suds::test {
namespace {

// Plays the merge clicker on a board with one controller, a ball template and two upgrade buttons.
// Tests add balls through the paying button or through the free Buy, let the flights and bounces
// run, then compare slots, money, labels and stored preferences. The controller keeps the balls in
// one list per level, and SlotsOf and the board text both show that state. The test of the free
// starting balls builds its own scene, and the last test works on two panels without a board.
class MergeClickerBoard : public MergeFixture {
protected:
    // Preferences that the controller is to find when it starts, such as a stored board, must be
    // written before this call.
    void Build() {
        LoadScene("Clicker", [this](Scene&) {
            BuildCommon();
            auto* c = AddController<MergeClickerGameController>();
            c->gameSpeed = 0.5f;
            GameObject* templates = GameObject::Create("Templates");
            // Keeps the template ball out of play, so it neither bounces nor takes a slot.
            templates->SetActive(false);
            GameObject* ball = CreatePrimitive("Ball", PrimitiveMesh::Sphere, Vec3(0), Vec3(0.4f),
                                               Color::White(), templates->transform());
            auto* ctrl = ball->AddComponent<BallController>();
            GameObject* label = GameObject::Create("Label", ball->transform());
            ctrl->ballLevelText = label->AddComponent<TextLabel>();
            // One material for each of the five levels, with the level as index. Each is named
            // after its level, so a test can tell by the name which one a ball wears.
            for (int l = 0; l < 5; ++l)
                ctrl->ballMaterials.push_back(std::make_shared<Material>(BallController::LevelName(l)));
            c->ballPrefab = ball;
            add = AddButton<AddBallUpgradeButtonController>("AddBall", Upgrade("Ball", 5));
            merge = AddButton<MergeBallUpgradeButtonController>("Merge", Upgrade("Merge", 5));
        });
        Frames(1);
    }
    MergeClickerGameController* game() const { return MergeClickerGameController::instance.Get(); }
    // The positions come in list order, not sorted by x, so a ball that joined the level late
    // stands last wherever its slot is. Entries whose ball is gone are skipped.
    std::vector<float> SlotsOf(int level) const {
        std::vector<float> xs;
        for (const auto& b : game()->ballsInGame[static_cast<size_t>(level)])
            if (b) xs.push_back(b->GetBallMovementPos().x);
        return xs;
    }
    // Goes past the button, so it costs nothing and needs no availability check. The result is
    // null when the board is full or the level does not exist.
    BallController* Buy(BallController::BallLevels level = BallController::one) {
        return game()->CreateBall(level, 0, 0, 0);
    }

    AddBallUpgradeButtonController* add = nullptr;
    MergeBallUpgradeButtonController* merge = nullptr;
};

TEST_F(MergeClickerBoard, TenBallsFillTheSlotsLeftToRightThenBuyingStops) {
    Build();
    // Enough for all ten purchases, so only the full board can stop the buying.
    SetMoney(1000);
    for (int i = 0; i < 10; ++i) {
        add->CheckAvailability();
        ASSERT_TRUE(add->button->interactable) << i;
        add->Upgrade();
    }
    Frames(2);
    // Slot i lies at -2 + 0.5 * i, which puts the tenth ball, i = 9, at 2.5.
    EXPECT_EQ(SlotsOf(0), (std::vector<float>{-2, -1.5f, -1, -0.5f, 0, 0.5f, 1, 1.5f, 2, 2.5f}));
    BallController* first = game()->ballsInGame[0][0].Get();
    EXPECT_TRUE(first->IsBouncing());
    EXPECT_EQ(first->ballLevelText->text, "one");
    EXPECT_EQ(first->GetComponent<MeshRenderer>()->sharedMaterial()->name, "one");
    EXPECT_FALSE(add->button->interactable);
    const float money = Money();
    // Called although the button is disabled: on a full board the purchase itself must refuse and
    // leave the money alone.
    add->Upgrade();
    EXPECT_FLOAT_EQ(Money(), money);
    EXPECT_EQ(game()->CreateBall(BallController::one, 0, 0, 0), nullptr);
    EXPECT_EQ(game()->Balls().size(), 10u);
}

TEST_F(MergeClickerBoard, MergingTakesTheFirstTwoOfTheLowestLevel) {
    Build();
    for (int i = 0; i < 3; ++i) Buy();  // slots -2, -1.5, -1
    Buy(BallController::two);           // -0.5
    Buy(BallController::two);           // 0
    // Lets the two higher balls finish their flight of 0.5 s before the merge.
    RunFor(0.6f);
    SetMoney(100);
    merge->CheckAvailability();
    EXPECT_TRUE(merge->button->interactable);
    merge->Upgrade();
    RunFor(0.55f);
    // The two first level-one balls became one level-two ball on the second one's slot ...
    EXPECT_EQ(SlotsOf(0), std::vector<float>{-1});
    // The new ball is added at the end of its level's list, so -1.5 comes last although it is the
    // leftmost slot.
    EXPECT_EQ(SlotsOf(1), (std::vector<float>{-0.5f, 0, -1.5f}));
    RunFor(0.6f);
    BallController* merged = game()->ballsInGame[1][2].Get();
    EXPECT_TRUE(merged->IsBouncing());
    EXPECT_EQ(merged->ballLevelText->text, "two");
    // ... and the next bought ball takes the first one's slot.
    EXPECT_FLOAT_EQ(Buy()->GetBallMovementPos().x, -2);
    // The merge took 5 of the 100; the ball bought in the line above came through Buy and was
    // free.
    EXPECT_FLOAT_EQ(Money(), 95);
}

TEST_F(MergeClickerBoard, TopLevelBallsNeverMerge) {
    Build();
    Buy(BallController::five);
    Buy(BallController::five);
    // A single four has no partner and five is the top level, so the board holds three balls and
    // no pair that can merge.
    Buy(BallController::four);
    SetMoney(100);
    merge->CheckAvailability();
    EXPECT_FALSE(merge->button->interactable);
    EXPECT_FALSE(game()->CanMerge());
    // Called directly, past the disabled button, to show that the controller refuses by itself.
    game()->MergeBalls();
    RunFor(0.6f);
    EXPECT_EQ(game()->Balls().size(), 3u);
    // Levels run from 0 for one to 4 for five, so 5 is the first value out of range.
    EXPECT_EQ(game()->CreateBall(static_cast<BallController::BallLevels>(5), 0, 0, 0), nullptr);
}

TEST_F(MergeClickerBoard, TapsSpeedTheBounceUpForTwoSecondsFromTheLastTap) {
    Build();
    BallController* ball = Buy();
    Frames(2);
    // Compares how far the bounce animation moved with the time that six frames take: 1 is normal
    // speed and 2 is double.
    auto rate = [&] {  // bounce seconds played per real second, over a few frames
        float before = ball->ballMovement.Elapsed();
        Frames(6);
        return (ball->ballMovement.Elapsed() - before) / (6 * kFrame);
    };
    EXPECT_NEAR(rate(), 1, 0.05f);
    game()->OnScreenPressed();
    EXPECT_TRUE(Logged("Screen Pressed"));
    RunFor(0.2f);
    EXPECT_NEAR(rate(), 2, 0.05f);
    RunFor(0.8f);
    game()->OnScreenPressed();  // one second after the first tap
    RunFor(1.6f);               // 2.6 s after the first tap, 1.6 s after the second
    EXPECT_NEAR(rate(), 2, 0.05f);
    // Together with the six frames measured above, this brings the time since the second tap just
    // past 2 s, so the speed-up has to be over.
    RunFor(0.4f);
    EXPECT_NEAR(rate(), 1, 0.05f);
}

TEST_F(MergeClickerBoard, EveryLandingEarnsByTheBallsLevelAndFasterBouncesEarnFaster) {
    Build();
    // Income by level: a landing earns 1 for a level-one ball and 10 for a level-two ball. Set
    // before the first ball so no landing is paid at other rates.
    game()->bounceIncome = {1, 10, 0, 0, 0};
    SetMoney(0);
    Buy();
    Buy(BallController::two);  // flies 0.5 s to its slot, then bounces
    RunFor(0.25f);
    EXPECT_EQ(Money(), 0);  // nothing has landed yet
    // 0.5 s bounces: the level-one ball lands 6 times in 3 s, the level-two one 5 times.
    RunFor(2.76f);
    EXPECT_FLOAT_EQ(Money(), 6 * 1 + 5 * 10);
    game()->OnScreenPressed();
    RunFor(1.0f);  // twice as fast: 4 more landings each
    EXPECT_FLOAT_EQ(Money(), 10 * 1 + 9 * 10);
}

TEST_F(MergeClickerBoard, TheWinningLevelEndsTheRoundOnceAndANewRoundStartsEmptyAtFirstPrices) {
    Build();
    // Low enough for a single merge of two level-two balls to win.
    game()->winLevel = BallController::three;
    // The upgrades whose levels go back to the start with a new round; the stored level of 7 set
    // below must therefore read 1 after the win.
    game()->roundUpgrades = {add->upgradeVar, merge->upgradeVar};
    prefs().SetInt("BallLevel", 7);
    Buy(BallController::two);
    Buy(BallController::two);
    EXPECT_FALSE(game()->won());
    // The board is stored as level indexes, so two balls of level two read as 1,1.
    EXPECT_EQ(prefs().GetString(MergeClickerGameController::kBoardKey, ""), "1,1");
    game()->MergeBalls();
    RunFor(0.6f);
    ASSERT_TRUE(game()->won());
    EXPECT_TRUE(PanelManager::IsPanelActive<LevelCompletedPanel>());
    // Counts levels from one, unlike the stored board: level three is index 2 but is booked as 3.
    EXPECT_EQ(prefs().GetInt("MergeClickerBest", 0), 3);
    EXPECT_EQ(prefs().GetInt("MergeClickerRounds", 0), 1);
    // The fallback x would come back if the key were missing, so this shows that the key is there
    // and holds an empty board.
    EXPECT_EQ(prefs().GetString(MergeClickerGameController::kBoardKey, "x"), "");
    EXPECT_EQ(prefs().GetInt("BallLevel", 0), 1);
    // Another ball of the level, later in the same round, books nothing more.
    Buy(BallController::three);
    EXPECT_EQ(prefs().GetInt("MergeClickerRounds", 0), 1);
}

TEST_F(MergeClickerBoard, TheStoredBoardComesBackInSlotOrderAndBadEntriesAreSkipped) {
    // The x is no number and 9 is above the top index 4, so both are dropped, leaving three balls.
    prefs().SetString(MergeClickerGameController::kBoardKey, "0,3,x,1,9");
    Build();
    Frames(40);  // the higher balls fly to their slots
    ASSERT_EQ(game()->Balls().size(), 3u);
    EXPECT_EQ(game()->BoardText(), "0,3,1");
    EXPECT_TRUE(Logged("the stored board holds x"));
    // Skipped entries leave no gap: the balls take slots in reading order, so the second one lands
    // at -1.5.
    EXPECT_EQ(SlotsOf(3), std::vector<float>{-1.5f});
}

TEST_F(MergeClickerBoard, APairFlyingTogetherIsStoredAsTheBallItBecomes) {
    Build();
    Buy();
    Buy();
    Buy();
    // Takes the first two of the three balls; the third keeps its slot at -1.
    game()->MergeBalls();
    // A save now (the merge's purchase, or a ball bought during the flight) keeps the merged ball.
    EXPECT_EQ(prefs().GetString(MergeClickerGameController::kBoardKey, ""), "0,1");
    RunFor(0.6f);
    // Landed on the second merged ball's slot, left of the third ball.
    EXPECT_EQ(prefs().GetString(MergeClickerGameController::kBoardKey, ""), "1,0");
    // The pair counts as one ball once it has landed, beside the third.
    EXPECT_EQ(game()->Balls().size(), 2u);
}

TEST_F(MergeClickerBoard, AnEmptyBoardStartsTheRoundWithItsFreeBalls) {
    // Builds its own scene because startBalls has to be set before the controller wakes, and the
    // shared Build does not set it.
    LoadScene("Clicker Start", [this](Scene&) {
        BuildCommon();
        GameObject* obj = GameObject::Create("GameController");
        // Held inactive until the prefab and the count are in place, as the free balls are made
        // when the controller starts.
        obj->SetActive(false);
        auto* c = obj->AddComponent<MergeClickerGameController>();
        GameObject* ball = CreatePrimitive("Ball", PrimitiveMesh::Sphere, Vec3(0), Vec3(0.4f), Color::White());
        ball->AddComponent<BallController>();
        ball->SetActive(false);
        c->ballPrefab = ball;
        c->startBalls = 2;
        obj->SetActive(true);
    });
    Frames(1);
    EXPECT_EQ(game()->BoardText(), "0,0");
    // The free balls are saved at once, without any purchase or merge.
    EXPECT_EQ(prefs().GetString(MergeClickerGameController::kBoardKey, ""), "0,0");
}

TEST(ClickerGamePlayPanelSwap, TakesOverAPlainPanelsValues) {
    // This test has no scene fixture, so it brings up an engine of its own before creating
    // objects.
    Engine engine;
    GameObject* obj = GameObject::Create("Panel");
    auto* plain = obj->AddComponent<GamePlayPanel>();
    plain->showRetryButton = true;
    plain->levelTextObject = obj;
    // Constructed straight from the plain panel and not added to an object, so the values below
    // can only have come from that panel.
    ClickerGamePlayPanel clicker(*plain);
    EXPECT_TRUE(clicker.showRetryButton);
    EXPECT_EQ(clicker.levelTextObject.Get(), obj);
}

}  // namespace
}  // namespace suds::test
