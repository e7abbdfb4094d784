// The dispenser machine: stations built from the templates, fill steps and weight texts, the shelf of full
// dispensers with replacements, soap arrivals, the end of the mini-game and the pits.
#include <algorithm>
#include <set>

#include "cleaning/CleaningFixture.h"
#include "cleaning/MachineRig.h"
#include "cleaning/SoapChildController.h"
#include "core/Data.h"
#include "core/NumberText.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "runner/PlayerController.h"
#include "ui/KnifeLevelIncrementalController.h"

namespace suds::test {
namespace {

// Puts a hand-built machine with three stations through its life by raising the game's static
// events or calling fill steps, then reads the result from the scene: dispensers under tools, the
// shelf, labels, pits and saved preferences. Build opens the scene and lets time pass, so a saved
// dispenser index has to be written before that call. Moves, replacements and rebuilds take time,
// which is why most checks follow a RunFor. The derived pit tests add a player that is moved by
// hand, so that contact with a pit drives its liquid.
class MiniGameTest : public CleaningFixture {
protected:
    // The rig is assigned inside the Open callback, so after a repeated Build, as in the loop over
    // saved levels, it refers to the newest machine.
    void Build(int templates = 6) {
        Open([this, templates] { rig = MachineRig::Build(50, templates); });
        RunFor(0.5f);  // the stations are built a tenth of a second apart
    }
    // Compares the local x within 1e-4 and returns the first match. An empty station gives null,
    // so callers assert the result before using it.
    DispenserController* AtStation(float x) const {
        for (DispenserController* d : rig.Stations())
            if (std::abs(d->transform()->localPosition().x - x) < 1e-4f) return d;
        return nullptr;
    }
    MachineRig rig;
};

TEST_F(MiniGameTest, StationsTakeTheNextTemplatesWithinTheList) {
    struct Case {
        int saved;
        // A multiset keeps repeated levels and ignores which station received which one.
        std::multiset<int> levels;
        // Empty where the three stations show different levels; the text is then checked against
        // each dispenser's own index alone.
        std::string levelText;
    };
    // A station's candidate is the saved index plus 0, 1 or 2, and one above 6 - 4 = 2 gives way
    // to the saved index itself. Saved 0 yields 0, 1, 2. Saved 2 yields 2, then 3 and 4 are too
    // high, so 2, 2, 2. Saved 3 is already past the limit and is repeated.
    const Case cases[] = {{0, {0, 1, 2}, ""}, {3, {3, 3, 3}, "Lvl 4"}, {2, {2, 2, 2}, "Lvl 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Must come before Build, since the stations take their levels from the saved index while
        // they are being built.
        prefs().SetInt(Data::DispenserIndex, c.saved);
        Build(6);
        std::vector<DispenserController*> stations = rig.Stations();
        // Stops here on a wrong count, because stations.back() further down needs a non-empty
        // list.
        ASSERT_EQ(3u, stations.size());
        std::multiset<int> levels;
        for (DispenserController* d : stations) {
            levels.insert(d->dispenserIndex);
            EXPECT_TRUE(d->isSetPosition && d->canFill);
            EXPECT_FLOAT_EQ(DispenserController::Capacity(d->dispenserIndex), d->lbs);
            ASSERT_TRUE(d->percentageText);
            // An unfilled dispenser shows its whole capacity. The cast drops the decimals, so the
            // comparison relies on the capacities used here being whole numbers.
            EXPECT_EQ(std::to_string(static_cast<int>(d->lbs)) + " lbs", TextOf(d->percentageText.Get()));
            ASSERT_TRUE(d->pit);
            EXPECT_EQ(d->gameObject(), d->pit->GetComponent<PitController>()->dispenser.Get())
                << "paired both ways";
            // The level text is the third child of the label that also holds the weight text. It
            // counts from one: index 3 reads "Lvl 4".
            std::string shown = TextOf(d->percentageText->transform()->parent()->GetChild(2)->gameObject());
            EXPECT_EQ("Lvl " + std::to_string(d->dispenserIndex + 1), shown);
            if (!c.levelText.empty()) {
                EXPECT_EQ(c.levelText, shown);
            }
        }
        EXPECT_EQ(c.levels, levels);
        DispenserController* right = AtStation(2.25f);
        ASSERT_TRUE(right) << "the right station stands at 2.25";
        EXPECT_EQ(rig.Label(2), right->percentageText->transform()->parent()->gameObject());
        EXPECT_EQ(rig.Pit(2), right->pit.Get()) << "the right pit is the one at (pit count - 4)";
        EXPECT_NE(stations.back(), right) << "the last dispenser is never the right one";
        ASSERT_TRUE(AtStation(-2.35f) && AtStation(0.f));
        EXPECT_EQ(rig.Pit(0), AtStation(-2.35f)->pit.Get());
        EXPECT_EQ(rig.Pit(1), AtStation(0.f)->pit.Get());
    }
}

TEST_F(MiniGameTest, CapacityAndWeightText) {
    Build();
    DispenserController* d = rig.Stations()[0];
    d->lbs = DispenserController::Capacity(2);
    EXPECT_FLOAT_EQ(11.f, d->lbs);
    // The text shows the weight still missing, not the weight filled in: 11 * (1 - 0.6) = 4.4.
    // PercentageText is called by hand because the level is written directly here.
    d->lv->level = 0.6f;
    d->PercentageText();
    EXPECT_EQ("4.4 lbs", TextOf(d->percentageText.Get()));
    // An overfilled level would give 11 * (1 - 1.2) = -2.2; the text stops at 0 instead of going
    // negative.
    d->lv->level = 1.2f;
    d->PercentageText();
    EXPECT_EQ("0 lbs", TextOf(d->percentageText.Get()));
}

TEST_F(MiniGameTest, AFullDispenserGoesToTheShelfAndIsReplaced) {
    Build();
    DispenserController* d = AtStation(-2.35f);
    ASSERT_TRUE(d);
    // Taken before completion, so that the replacement can be compared with what the first
    // dispenser held, whatever its own links contain later.
    Ref<GameObject> first = d->gameObject();
    Ref<GameObject> label = d->percentageText, pit = d->pit;
    int announced = 0;
    DispenserController::OnDispenserActivated.Add(
        nullptr, [&](GameObject*, int, Vec3, GameObject*, GameObject*) { ++announced; });
    // With 0.5 a step, two steps raise the level from 0 to 1.
    d->fillSpeed = 0.5f;
    d->FillDispenser();
    RunFor(0.1f);
    EXPECT_NEAR(0.5f, d->lv->level, 1e-4f);
    EXPECT_EQ(NumberText::Format(d->lbs * 0.5f) + " lbs", TextOf(label.Get())) << "half full";
    // This step fills the dispenser, yet nothing is announced. Completion is noticed by the
    // following step, which finds the level already full.
    d->FillDispenser();
    RunFor(0.1f);
    EXPECT_EQ(0, announced);
    d->FillDispenser();
    EXPECT_TRUE(d->isCompleted);
    EXPECT_EQ(1, announced);
    d->FillDispenser();
    EXPECT_EQ(1, announced) << "a full dispenser announces itself once";

    // The new parent is set within the completing call itself, whereas position and scale are read
    // after the 0.6 s that the move is given.
    EXPECT_EQ(rig.machine->activatedDispenser->transform(), first->transform()->parent());
    RunFor(0.6f);
    // A lone dispenser lies in the middle of the row at x 0; z 58 is 8 beyond the machine's own z
    // of 50.
    EXPECT_TRUE(Near(Vec3{0, 0.25f, 58}, first->transform()->position(), 1e-3f));
    EXPECT_NEAR(0.85f, first->transform()->localScale().x, 1e-3f);
    DispenserController* replacement = AtStation(-2.35f);
    ASSERT_TRUE(replacement);
    EXPECT_NE(first.Get(), replacement->gameObject());
    EXPECT_TRUE(replacement->canFill && replacement->isSetPosition);
    // The replacement inherits the label and the pit of its predecessor, and the pit has to point
    // at the newcomer, or filling would go on reaching the dispenser on the shelf.
    EXPECT_EQ(label.Get(), replacement->percentageText.Get());
    EXPECT_EQ(replacement->gameObject(), pit->GetComponent<PitController>()->dispenser.Get());
    EXPECT_NEAR(1.2f, replacement->transform()->position().y, 1e-3f);
}

TEST_F(MiniGameTest, FillStepsOnADispenserNotOnAStationAreIgnored) {
    Build();
    DispenserController* d = rig.Stations()[0];
    // Clearing canFill alone blocks the step; the same speed of 0.5 would otherwise bring the
    // level to 0.5.
    d->canFill = false;
    d->fillSpeed = 0.5f;
    d->FillDispenser();
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(0.f, d->lv->level);
}

// The event is raised for plain objects without a DispenserController, which shows that the shelf
// layout works from the event's arguments alone. Label and pit are null here, and the replacement
// is still made.
TEST_F(MiniGameTest, ShelfRowsOfEleven) {
    Build();
    std::vector<Ref<GameObject>> full;
    for (int i = 0; i < 12; ++i) {
        GameObject* d = GameObject::Create("Full" + std::to_string(i));
        full.emplace_back(d);
        DispenserController::OnDispenserActivated.Raise(d, 0, Vec3{0, 1.2f, 0}, nullptr, nullptr);
    }
    // The twelve events came without a frame between them, so their moves overlap and must still
    // end at separate places.
    RunFor(0.6f);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(
            Near(Vec3{static_cast<float>(i) - 5.f, 0.25f, 58}, full[i]->transform()->position(), 1e-3f))
            << i;
    // The first row takes eleven, at x -5 to 5. Index 11 opens the second row at x -5 again, 0.25
    // higher.
    EXPECT_TRUE(Near(Vec3{-5, 0.5f, 58}, full[11]->transform()->position(), 1e-3f));
    EXPECT_EQ(3 + 12, static_cast<int>(rig.Stations().size())) << "each full dispenser got a replacement";
}

TEST_F(MiniGameTest, ThreeFullDispensersLieCentred) {
    Build();
    std::vector<Ref<GameObject>> full;
    for (int i = 0; i < 3; ++i) {
        full.emplace_back(GameObject::Create("Full"));
        DispenserController::OnDispenserActivated.Raise(full.back().Get(), 1, Vec3{0, 1.2f, 0}, nullptr,
                                                        nullptr);
    }
    // Each arrival re-centres the row: the first object alone belongs at x 0 but ends at -1 once
    // three lie there, since the offset is (3 - 1) / 2 = 1.
    RunFor(0.6f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            Near(Vec3{static_cast<float>(i) - 1.f, 0.25f, 58}, full[i]->transform()->position(), 1e-3f));
}

TEST_F(MiniGameTest, SoapArrivingPlaysTheStreamAndFillsTheCupUntilTheMiniGameStarts) {
    Build();
    std::vector<GameObject*> heard;
    MiniGameController::OnSoapUpdate.Add(nullptr, [&](GameObject* body) { heard.push_back(body); });
    // Particles start within this call, while the cup's share is delayed; the checks before and
    // after Frames(3) keep the two apart.
    SoapChildController::OnSoapInMachine.Raise();
    EXPECT_TRUE(rig.machine->SoapParticle->activeSelf());
    EXPECT_TRUE(rig.machine->SoapParticle->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(rig.machine->machineParticle->activeSelf());
    Frames(3);
    EXPECT_TRUE(heard.empty()) << "the cup hears of it 0.15 s later";
    RunFor(0.2f);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(rig.CupBody(), heard[0]);
    // One arrival adds 0.01 to a starting value of 0.4.
    EXPECT_NEAR(0.41f, rig.sync->cupValue, 1e-5f);

    // Set by hand in place of a player walking in. The wait after the next arrival is longer than
    // the 0.15 s delay, so a late update would be caught.
    rig.machine->miniGameStarted = true;
    SoapChildController::OnSoapInMachine.Raise();
    RunFor(0.3f);
    EXPECT_EQ(1u, heard.size()) << "after the player entered the machine the cup gains nothing";
    EXPECT_FALSE(rig.machine->SoapParticle->GetComponent<ParticleSystem>()->isEmitting());
}

TEST_F(MiniGameTest, EndWithAnEmptyShelfGivesAFullDefaultDispenserAndIgnoresLateOnes) {
    Build();
    PlayerController::OnMiniGameEnd.Raise();
    // The default dispenser is put on the shelf within the event call, and GetChild(0) below
    // depends on it being there.
    ASSERT_EQ(1, rig.ShelfCount());
    auto* fallback = rig.machine->activatedDispenser->transform()
                         ->GetChild(0)
                         ->gameObject()
                         ->GetComponent<DispenserController>();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(0, fallback->dispenserIndex);
    EXPECT_FLOAT_EQ(1.f, fallback->lv->level);
    EXPECT_TRUE(rig.machine->isMiniGameEnd);
    EXPECT_FALSE(rig.machine->percentages->activeSelf());
    RunFor(0.6f);
    EXPECT_NEAR(0.f, fallback->transform()->localPosition().y, 1e-3f);
    EXPECT_NEAR(-4.f, rig.machine->tools->transform()->position().y, 1e-3f) << "the stations sink";

    DispenserController* late = rig.Stations()[0];
    // Writing a full level lets the next step complete the dispenser at once. It still marks
    // itself completed; it is the machine that no longer reacts.
    late->lv->level = 1;
    late->FillDispenser();
    EXPECT_TRUE(late->isCompleted);
    RunFor(0.5f);
    EXPECT_EQ(1, rig.ShelfCount()) << "a dispenser full after the end stays where it is";
    EXPECT_EQ(3u, rig.Stations().size()) << "and gets no replacement";
}

TEST_F(MiniGameTest, EndWithFullDispensersAddsNoDefault) {
    Build();
    DispenserController::OnDispenserActivated.Raise(GameObject::Create("Full"), 0, Vec3{0, 1.2f, 0}, nullptr,
                                                    nullptr);
    PlayerController::OnMiniGameEnd.Raise();
    // A default added by mistake would make this 2.
    EXPECT_EQ(1, rig.ShelfCount());
}

TEST_F(MiniGameTest, DispenserUpgradeRebuildsTheStationsUpToTheLastTemplate) {
    Build(6);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Raise();
    EXPECT_EQ(1, prefs().GetInt(Data::DispenserIndex));
    RunFor(0.5f);
    std::multiset<int> levels;
    for (DispenserController* d : rig.Stations()) levels.insert(d->dispenserIndex);
    // The upgrade moves the index from 0 to 1, so the candidates are 1, 2 and 3; the last is too
    // high and becomes 1.
    EXPECT_EQ((std::multiset<int>{1, 1, 2}), levels) << "1 + 2 is past the highest candidate (6 - 4)";
    // From 1, six more upgrades would reach 7, but the index stops at 5. They come without a frame
    // between them, so rebuilds that were not cut short would leave more than three dispensers.
    for (int i = 0; i < 6; ++i) KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Raise();
    EXPECT_EQ(5, rig.machine->dispenserIndex) << "never beyond the last template";
    RunFor(0.5f);
    EXPECT_EQ(3u, rig.Stations().size()) << "one rebuild at a time";
}

TEST_F(MiniGameTest, ASavedLevelWithoutTemplateFallsBackToTheFirst) {
    prefs().SetInt(Data::DispenserIndex, 9);
    // With two templates the highest candidate is 2 - 4 = -2, so no station moves past the
    // fallback index 0.
    Build(2);
    EXPECT_TRUE(Logged("saved dispenser index 9 has no template"));
    ASSERT_EQ(3u, rig.Stations().size());
    for (DispenserController* d : rig.Stations()) EXPECT_EQ(0, d->dispenserIndex);
}

TEST_F(MiniGameTest, AMachineWithoutTemplatesBuildsNothingAndSaysSo) {
    Build(0);
    EXPECT_TRUE(rig.Stations().empty());
    EXPECT_TRUE(Logged("no child 0 (dispenser template"));
    PlayerController::OnMiniGameEnd.Raise();
    EXPECT_EQ(0, rig.ShelfCount()) << "no default dispenser to give";
    // The end is still recorded, although there was nothing to build or to give.
    EXPECT_TRUE(rig.machine->isMiniGameEnd);
}

TEST_F(MiniGameTest, SoapColourReachesMachineDispensersAndPits) {
    Build();
    PlayerController::OnSoapUpraded.Raise(Color::Blue(), 1);
    EXPECT_EQ(Color::Blue(), rig.machine->machineLiq->mainColor);
    EXPECT_EQ(Color::Blue(), rig.Stations()[0]->lv->mainColor);
    // The material is held across both events, so the second colour has to arrive in this same
    // instance.
    MaterialPtr water =
        rig.Pit(0)->GetComponent<PitController>()->liquid->GetComponent<MeshRenderer>()->material();
    EXPECT_EQ(Color::Blue(), water->GetColor("_ShallowColor"));
    EXPECT_EQ(Color::Green(), water->GetColor("_DeepColor"));
    // The shallow colour comes with the event, the deep one is looked up by index. An index
    // without an entry leaves the earlier deep colour in place.
    PlayerController::OnSoapUpraded.Raise(Color::Red(), 5);
    EXPECT_EQ(Color::Red(), water->GetColor("_ShallowColor"));
    EXPECT_EQ(Color::Green(), water->GetColor("_DeepColor")) << "no deep colour for index 5";
    EXPECT_TRUE(Logged("soap index 5 has no deep colour"));
}

class PitTest : public MiniGameTest {
protected:
    void BuildWithPlayer() {
        Build();
        GameObject* p = GameObject::Create("Player");
        p->SetTag("Player");
        // In line with the left pit but ten units short of it, so the test starts without contact.
        // The kinematic body lets the trigger be moved by setting its position.
        p->transform()->SetPosition(Vec3{-2.35f, 0, 40});
        auto* body = p->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        p->AddComponent<BoxCollider>()->isTrigger = true;
        player = p;
    }
    float Height() const {
        return rig.Pit(0)->GetComponent<PitController>()->liquid->transform()->localPosition().y;
    }
    Ref<GameObject> player;
};

TEST_F(PitTest, LiquidRisesWhileThePlayerStaysAndSinksAfterItLeaves) {
    BuildWithPlayer();
    // Into the left pit. The frames that follow let the contact be noticed before the sound is
    // counted.
    player->transform()->SetPosition(Vec3{-2.35f, 0, 50});
    Frames(2);
    EXPECT_EQ(1, fillingDispenser->plays);
    RunFor(0.5f);
    float risen = Height();
    EXPECT_GT(risen, 0.1f);
    EXPECT_LE(risen, PitController::kFullHeight);
    RunFor(1.f);
    EXPECT_FLOAT_EQ(PitController::kFullHeight, Height()) << "it stops at 0.29";
    EXPECT_EQ(1, fillingDispenser->plays) << "the sound starts once on entry";

    player->transform()->SetPosition(Vec3{-2.35f, 0, 40});
    // Long enough for the liquid to sink from its full height; leaving must not start the sound
    // again.
    RunFor(3.f);
    EXPECT_NEAR(0.f, Height(), 1e-3f);
    EXPECT_EQ(1, fillingDispenser->plays);
}

TEST_F(PitTest, AfterTheMiniGameThePitNoLongerEmpties) {
    BuildWithPlayer();
    player->transform()->SetPosition(Vec3{-2.35f, 0, 50});
    RunFor(0.5f);
    // Raised while the player is still inside, so that the later exit is the first thing that
    // could make the liquid sink.
    PlayerController::OnMiniGameEnd.Raise();
    player->transform()->SetPosition(Vec3{-2.35f, 0, 40});
    // Read before another frame runs, so it is the height at the moment of leaving.
    float h = Height();
    RunFor(1.5f);
    EXPECT_FLOAT_EQ(h, Height());
}

}  // namespace
}  // namespace suds::test
