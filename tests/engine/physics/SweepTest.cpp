// Fast movers: a body that sweeps for triggers reports what it passed through between two steps.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

using namespace suds;
using suds::test::PhysicsFixture;
using Strings = std::vector<std::string>;

namespace {

class SweepTest : public PhysicsFixture {
protected:
    // A thin trigger wall across the z axis.
    GameObject* Gate(const std::string& name, float z, float thickness = 0.05f) {
        return Box(name, {0, 0, z}, {4, 4, thickness}, true);
    }
    // A small ball fired along z at 200 units per second (4 units per step), from z = 0 by default.
    Rigidbody* Shot(bool sweep, bool kinematic = false, float from = 0, float speed = 200) {
        GameObject* ball = Ball("shot", {0, 0, from}, 0.05f);
        Rigidbody* rb = Body(ball, kinematic);
        rb->sweepTriggers = sweep;
        if (kinematic)
            ball->AddComponent<test::Mover>()->step = {0, 0, speed * 0.02f};
        else
            rb->velocity = {0, 0, speed};
        Listen(ball);
        return rb;
    }
};

TEST_F(SweepTest, FastShotReportsTheThinGateItCrossed) {
    struct Case {
        bool sweep, kinematic;
        Strings want;  // frames counted from the shot's start
    };
    const Case cases[] = {
        {false, false, {}},  // at z = 8 and 12 it never touches the gate at 10
        {false, true, {}},
        {true, false, {"3:enter:gate", "4:exit:gate"}},
        {true, true, {"3:enter:gate", "4:exit:gate"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        LoadScene("Physics", [](Scene&) {});
        const int start = engine->time.frameCount;
        GameObject* gate = Gate("gate", 10);
        Listen(gate);
        std::vector<std::string> gateCalls;
        gate->GetComponent<test::Recorder>()->calls = &gateCalls;
        Shot(c.sweep, c.kinematic);
        Steps(5);
        for (std::string& call : calls) {
            size_t colon = call.find(':');
            call = std::to_string(std::stoi(call.substr(0, colon)) - start) + call.substr(colon);
        }
        EXPECT_EQ(calls, c.want) << "sweep " << c.sweep << " kinematic " << c.kinematic;
        EXPECT_EQ(gateCalls.size(), c.want.size()) << "the gate hears the same";
    }
}

// Crossing two gates in one step, the one met first along the path reports first, whichever
// joined the world first or lies lower on the axis; a shot that stops at its first hit leaves the
// second alone. Flying towards -z from 24, the shot crosses 15 and 13 in its third step.
TEST_F(SweepTest, GatesCrossedInOneStepReportInPathOrder) {
    Gate("far", 13);
    Gate("near", 15);
    Shot(true, false, 24, -200);
    Steps(4);
    Strings want = {"3:enter:near", "3:enter:far", "4:exit:far", "4:exit:near"};
    EXPECT_EQ(calls, want);
}

// Turned on in flight, after an earlier body left the world and the shot's body moved up the
// world's list of bodies, the sweep still counts from the next step.
TEST_F(SweepTest, SweepTurnedOnInFlightAfterAnEarlierBodyLeft) {
    GameObject* early = Ball("early", {50, 0, 0});
    Body(early, true);
    Gate("gate", 10);
    Rigidbody* shot = Shot(false);
    const int start = engine->time.frameCount;
    Steps(1);
    early->SetActive(false);
    shot->sweepTriggers = true;
    Steps(3);
    Strings want = {std::to_string(start + 3) + ":enter:gate", std::to_string(start + 4) + ":exit:gate"};
    EXPECT_EQ(calls, want);
}

struct StopAtFirstHit : ComponentT<StopAtFirstHit> {
    std::vector<std::string> hits;
    void OnTriggerEnter(Collider& other) override {
        hits.push_back(other.name());
        gameObject()->SetActive(false);
    }
};

TEST_F(SweepTest, ShotStoppingAtItsFirstHitMissesTheGateBehind) {
    Gate("far", 13);
    Gate("near", 15);
    Rigidbody* shot = Shot(true, false, 24, -200);
    auto* stop = shot->gameObject()->AddComponent<StopAtFirstHit>();
    Steps(4);
    EXPECT_EQ(stop->hits, Strings{"near"});
}

// What the sweep must not report: a trigger the shot was already touching when the step began,
// solid colliders (it reports triggers only), and a shot that moved too little to need it.
TEST_F(SweepTest, SweepReportsOnlyNewTriggerCrossings) {
    Box("zone", {0, 0, 0}, Vec3(1), true);
    Box("wall", {0, 0, 10}, {4, 4, 0.05f}, false);
    Rigidbody* rb = Shot(true);
    rb->velocity = Vec3(0);
    Steps(1);  // resting inside the zone
    rb->velocity = {0, 0, 200};
    Steps(3);  // out of the zone, then through the solid wall
    Strings want = {"1:enter:zone", "2:exit:zone"};
    EXPECT_EQ(calls, want);
}

}  // namespace
