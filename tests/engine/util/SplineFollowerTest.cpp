// Spline follower: speed in units per second, clamping and the end callback, offsets, pick-up after a move.
#include <gtest/gtest.h>

#include "engine/util/SplineFollower.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Drives a SplineFollower along a straight track 20 units long and checks where its object stands
// after a given time. SetUp builds the path, puts the follower on a separate object and binds the
// end callback to a probe that counts its calls. The tests then change speed, percent, offset or
// the follow flag between frames and read the result from the transform.
struct EndProbe : ComponentT<EndProbe> {
    int ends = 0;
    void Reached() { ++ends; }
};

class SplineFollowerTest : public test::SceneFixture {
protected:
    void SetUp() override {
        path = GameObject::Create("Track")->AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
        player = GameObject::Create("PlayerParent");
        follower = player->AddComponent<SplineFollower>();
        follower->spline = path;
        probe = player->AddComponent<EndProbe>();
        follower->onEndReached = OwnedCallback<>::Bind(probe, &EndProbe::Reached);
    }
    SplinePath* path = nullptr;
    GameObject* player = nullptr;
    SplineFollower* follower = nullptr;
    EndProbe* probe = nullptr;
};

TEST_F(SplineFollowerTest, MovesAtItsSpeedAndStopsAtZero) {
    follower->followSpeed = 4;
    RunFor(1.f);
    EXPECT_NEAR(player->transform()->position().z, 4.f, 0.05f);
    // One second at 4 units per second covers 4 of the 20 units, which is 0.2.
    EXPECT_NEAR(follower->percent(), 0.2f, 0.003f);
    follower->followSpeed = 0;
    Frames(10);
    EXPECT_NEAR(player->transform()->position().z, 4.f, 0.05f);
    engine->time.timeScale = 0;
    // The speed is above zero again, so only the stopped time scale can hold the object here.
    follower->followSpeed = 4;
    Frames(10);
    EXPECT_NEAR(player->transform()->position().z, 4.f, 0.05f) << "scaled time";
}

TEST_F(SplineFollowerTest, ClampsAtTheEndAndReportsItOnce) {
    follower->followSpeed = 30;
    // At speed 30 the end comes after about 0.67 s; the frames left over must not report it again.
    RunFor(2.f);
    EXPECT_FLOAT_EQ(follower->percent(), 1.f);
    EXPECT_TRUE(math::Approximately(player->transform()->position(), Vec3{0, 0, 20}));
    EXPECT_EQ(probe->ends, 1);
    follower->SetPercent(0.5f);
    RunFor(1.f);
    EXPECT_EQ(probe->ends, 2) << "reaching it again reports again";
}

TEST_F(SplineFollowerTest, SetPercentPlacesAtOnceAndOffsetIsInTheCurvesFrame) {
    auto* turn = GameObject::Create("Turn")->AddComponent<SplinePath>();
    turn->SetPoints({{0, 0, 0}, {10, 0, 0}});  // runs along +x, so "right" is -z
    follower->spline = turn;
    follower->motionOffset = {1, 2};
    follower->SetPercent(0.5f);
    // Half of 10 gives x = 5, the offset's 2 upwards gives y = 2 and its 1 to the right gives z =
    // -1.
    EXPECT_TRUE(math::Approximately(player->transform()->position(), Vec3{5, 2, -1}));
    EXPECT_TRUE(math::Approximately(player->transform()->forward(), math::kRight));
    follower->SetPercent(7.f);
    EXPECT_FLOAT_EQ(follower->percent(), 1.f);
}

TEST_F(SplineFollowerTest, FollowingOffLeavesTheObjectAndOnPicksUpWhereItWasMoved) {
    follower->followSpeed = 4;
    RunFor(0.5f);
    follower->follow = false;
    Frames(5);
    player->transform()->SetPosition({0, 0, 15});  // a tween moved it meanwhile
    Frames(5);
    EXPECT_TRUE(math::Approximately(player->transform()->position(), Vec3{0, 0, 15}));
    follower->follow = true;
    Frames(1);
    // It goes on from 15, where it was put, not from the 2 units it had reached by itself.
    EXPECT_NEAR(player->transform()->position().z, 15.f + 4.f / 60.f, 0.01f);

    follower->spline = nullptr;
    Frames(1);  // no spline: nothing to do, nothing to crash on
    EXPECT_NEAR(player->transform()->position().z, 15.f + 4.f / 60.f, 0.01f);
}

}  // namespace
