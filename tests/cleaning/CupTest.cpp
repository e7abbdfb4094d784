// The soap cup: arrivals from the machine, the 60 lbs display cap, pour steps and the run-out, the drain and
// the floating body.
#include "cleaning/CleaningFixture.h"
#include "cleaning/MachineRig.h"
#include "runner/PlayerController.h"

namespace suds::test {
namespace {

// The tests drive a soap cup from outside and compare its three views of the same amount: the cup
// value, the level of the liquid and the counter text. Build must come first, since it creates the
// rig in the scene and steps one frame. After that soap arrives through the OnSoapUpdate event,
// while pouring and draining are called directly on the sync component.
class CupTest : public CleaningFixture {
protected:
    void Build() {
        // The rig's objects must be made while the scene is being built, so the assignment happens
        // inside the content callback.
        Open([this] { rig = MachineRig::Build(50, 3); });
        Frames(1);
    }
    LiquidVolume* Liquid() const { return rig.sync->lv.Get(); }
    std::string Counter() const { return rig.cup->counterText->text; }
    void Arrive(int n) {
        // All arrivals are raised before any time passes; the run afterwards lets the cup catch up
        // before the checks.
        for (int i = 0; i < n; ++i) MiniGameController::OnSoapUpdate.Raise(rig.CupBody());
        RunFor(0.1f);
    }
    MachineRig rig;
};

TEST_F(CupTest, TenArrivalsFillTwoPounds) {
    Build();
    EXPECT_FLOAT_EQ(0.4f, rig.sync->cupValue) << "the cup value starts at the liquid level";
    Arrive(10);
    EXPECT_EQ("2 lbs", Counter());
    EXPECT_NEAR(2.f, rig.cup->currentLbs, 1e-4f);
    // Ten arrivals lift the level from 0.4 to 0.5, so each one is worth 0.01 of level and 0.2
    // pounds.
    EXPECT_NEAR(0.5f, Liquid()->level, 1e-5f);
}

TEST_F(CupTest, TheCounterShowsAtMostSixtyPounds) {
    Build();
    // Ten arrivals add 0.1 to the cup value, and 0.1 of 1000 gives the 100 pounds checked below,
    // well past the cap.
    rig.cup->lbs = 1000;
    Arrive(10);
    EXPECT_EQ("60 lbs", Counter());
    EXPECT_NEAR(100.f, rig.cup->currentLbs, 1e-2f) << "the pounds themselves are not capped";
}

TEST_F(CupTest, ASoapArrivalForAnotherCupChangesNothing) {
    Build();
    GameObject* other = GameObject::Create("OtherCupBody");
    MiniGameController::OnSoapUpdate.Raise(other);
    MiniGameController::OnSoapUpdate.Raise(nullptr);
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(0.4f, rig.sync->cupValue);
    EXPECT_FLOAT_EQ(0.4f, Liquid()->level);
    // The counter is still empty because no arrival has reached this cup to write it.
    EXPECT_EQ("", Counter());
}

TEST_F(CupTest, PourStepsLowerTheCupAndReportTheRunOutEveryTime) {
    Build();
    int runOuts = 0;
    LiquidLevelPouringSync::OnCupRunOut.Add(nullptr, [&] { ++runOuts; });
    rig.sync->cupValue = 0.42f;
    Liquid()->level = 0.42f;
    // The value and the level fall by different steps: 0.42 - 0.01 = 0.41 and 0.42 - 0.02 = 0.40.
    // The level is then at 0.40 without a run-out, so the cup value decides that and not the
    // level.
    rig.sync->decreasOfCupValue = 0.01f;
    rig.sync->decreaseSpeed = 0.02f;
    rig.sync->DecreaseLiquid();
    EXPECT_EQ(0, runOuts);
    EXPECT_NEAR(0.41f, rig.sync->cupValue, 1e-6f);
    EXPECT_NEAR(0.40f, Liquid()->level, 1e-6f) << "the level falls by decreaseSpeed";
    EXPECT_EQ("0.2 lbs", Counter());
    rig.sync->DecreaseLiquid();
    EXPECT_EQ(1, runOuts) << "0.41 to 0.40 is the floor";
    EXPECT_TRUE(rig.sync->isLiquidRunOut);
    EXPECT_EQ("0 lbs", Counter());
    // The cup has already run out, and a further step must raise the event again rather than only
    // on the first time.
    rig.sync->DecreaseLiquid();
    EXPECT_EQ(2, runOuts);
}

TEST_F(CupTest, APourStepOnANegativeLevelDoesNothing) {
    Build();
    Liquid()->level = -0.01f;
    // The value is already below the 0.4 floor, so a step that got past the check on the level
    // would set the run-out flag.
    rig.sync->cupValue = 0.3f;
    rig.sync->DecreaseLiquid();
    EXPECT_FLOAT_EQ(0.3f, rig.sync->cupValue);
    EXPECT_FALSE(rig.sync->isLiquidRunOut);
}

TEST_F(CupTest, DrainAtTheEndOfTheMiniGame) {
    Build();
    Arrive(5);
    rig.sync->miniGameEnded();
    RunFor(0.6f);
    EXPECT_NEAR(0.f, Liquid()->level, 1e-5f);
}

TEST_F(CupTest, FloatingBodySitsUnderTheSurfaceAndTiltsOnlyInAFullCup) {
    Build();
    Transform* floater = rig.sync->transform();
    float surface = Liquid()->surfaceHeight();
    EXPECT_NEAR(surface - 0.1f - 0.1f, floater->position().y, 1e-5f) << "half its height and the sink factor";
    EXPECT_TRUE(math::Approximately(floater->localRotation(), Quat{1, 0, 0, 0}));
    Liquid()->level = 0.99f;
    Arrive(1);
    // The surface is read again because the level was changed by hand and by the arrival.
    EXPECT_NEAR(Liquid()->surfaceHeight() - 0.2f, floater->position().y, 1e-5f);
    Vec3 e = floater->localEulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        // Euler angles may come back as 0 to 360, so 350 is turned into -10 before the tilt is
        // held to 15 degrees either way.
        float signedAngle = a > 180.f ? a - 360.f : a;
        EXPECT_LE(std::abs(signedAngle), 15.01f);
    }
    EXPECT_FALSE(math::Approximately(floater->localRotation(), Quat{1, 0, 0, 0}));
}

TEST_F(CupTest, SoapColourReachesTheCupLiquid) {
    Build();
    PlayerController::OnSoapUpraded.Raise(Color::Green(), 0);
    EXPECT_EQ(Color::Green(), Liquid()->mainColor);
}

}  // namespace
}  // namespace suds::test
