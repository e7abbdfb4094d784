// Rigid bodies: force modes, gravity, drag, constraints, kinematic moves and bad mass values.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

using namespace suds;
using suds::test::PhysicsFixture;

namespace {

// The factor 0.02 that recurs in the expected values is the length in seconds of one physics step,
// so Steps(50) covers one second.
class RigidbodyTest : public PhysicsFixture {
protected:
    // No collider is added here, so several of these bodies can share the origin without pushing
    // each other apart, as the gravity test needs.
    Rigidbody* FreeBody(bool gravity = false) { return Body(GameObject::Create("body"), false, gravity); }
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step of a (10, 0, 0) push on a 2 kg body
    };
    // A mass of 2 tells the modes apart: Force gives 10 * 0.02 / 2 = 0.1, Acceleration ignores
    // mass and gives 0.2, Impulse ignores the step length and gives 5, and VelocityChange ignores
    // both and gives 10.
    const Case cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10 / 2.f},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = FreeBody();
        rb->mass = 2;
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // The position already moves by the new velocity in the same step: for Impulse, 5 * 0.02 =
        // 0.1 after one step.
        EXPECT_NEAR(rb->position().x, c.expected * 0.02f, 1e-6f) << static_cast<int>(c.mode);
        Steps(1);  // a push lasts one step; the body then coasts
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ContinuousForceAppliedEveryStepAccumulates) {
    Rigidbody* rb = FreeBody();
    for (int i = 0; i < 5; ++i) {
        // The push has to be renewed before each step because it is used up by it. Five pushes of
        // 4 * 0.02 = 0.08 add up to 0.4.
        rb->AddForce({0, 0, 4});
        Steps(1);
    }
    EXPECT_NEAR(rb->velocity.z, 5 * 4 * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityPullsOnlyWhenUsed) {
    Rigidbody* falling = FreeBody(true);
    Rigidbody* floating = FreeBody(false);
    Steps(10);
    EXPECT_NEAR(falling->velocity.y, -9.81f * 0.2f, 1e-4f);
    // Velocity first, then position: after n steps y = -g dt^2 (1 + 2 + ... + n).
    EXPECT_NEAR(falling->position().y, -9.81f * 0.02f * 0.02f * 55, 1e-4f);
    EXPECT_EQ(floating->velocity, Vec3(0));
    EXPECT_EQ(floating->position(), Vec3(0));

    Physics::gravity() = {0, 0, 5};  // per engine: a fresh engine starts from the default again
    // Only z is checked after the change, since it was zero until now, while y still carries the
    // speed gained under the old gravity.
    Steps(1);
    EXPECT_NEAR(falling->velocity.z, 5 * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenAxesNeitherMoveNorKeepVelocity) {
    Rigidbody* rb = FreeBody(true);
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // The y axis gets both a starting speed of 3 and gravity, so the freeze must cancel velocity
    // that was set directly as well as what the step adds. The x axis stays free and travels 5 *
    // 0.02 = 0.1.
    rb->velocity = {1, 3, 0};
    rb->angularVelocity = {0, 2, 0};
    Steps(5);
    EXPECT_FLOAT_EQ(rb->position().y, 0);
    EXPECT_FLOAT_EQ(rb->velocity.y, 0);
    EXPECT_NEAR(rb->position().x, 5 * 0.02f, 1e-5f);
    EXPECT_TRUE(math::Approximately(rb->rotation(), Quat(1, 0, 0, 0)));
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
    Rigidbody* rb = FreeBody();
    rb->drag = 5;
    rb->velocity = {10, 0, 0};
    // Drag divides the velocity by 1 + drag * 0.02 in each step, the form the last test checks
    // closely. Here that is 1.1, and 10 / 1.1^50 is about 0.085: below the bound but never
    // reversed.
    Steps(50);
    EXPECT_GT(rb->velocity.x, 0);
    EXPECT_LT(rb->velocity.x, 0.1f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsMoves) {
    // Gravity is switched on as well, so the zero velocity below shows that a kinematic body
    // ignores it along with the push.
    Rigidbody* rb = Body(GameObject::Create("lift"), true, true);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->MovePosition({0, 2, 0});
    EXPECT_EQ(rb->position(), Vec3(0));  // moves wait for the step
    Steps(1);
    EXPECT_EQ(rb->velocity, Vec3(0));
    EXPECT_EQ(rb->position(), Vec3(0, 2, 0));
    rb->MovePosition({0, 2.5f, 0});
    Steps(1);
    // The move from 2 to 2.5 within one step reads as 25 units per second. It is reported through
    // pointVelocity, while the velocity field stayed zero after the first move.
    EXPECT_NEAR(rb->pointVelocity().y, 0.5f / 0.02f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicOneOut) {
    GameObject* pusher = Box("pusher", {-1, 0, 0});
    Rigidbody* prb = Body(pusher, true);
    GameObject* crate = Box("crate", {0.05f, 0, 0});
    Rigidbody* crb = Body(crate, false);
    prb->MovePosition({-0.5f, 0, 0});  // now overlapping the crate by 0.45
    Steps(1);
    // The pusher's right face ends at x = 0, so the crate, half a unit wide on each side, must be
    // shifted by the whole overlap to 0.5. The kinematic body gives no ground.
    EXPECT_NEAR(crate->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(pusher->transform()->position().x, -0.5f, 1e-6f);
    EXPECT_GE(crb->velocity.x, 0.f);
}

TEST_F(RigidbodyTest, NonPositiveMassIsLoggedAndReadAsOne) {
    Rigidbody* rb = FreeBody();
    rb->mass = 0;
    rb->AddForce({3, 0, 0}, ForceMode::Impulse);
    rb->AddForce({3, 0, 0}, ForceMode::Impulse);
    // Impulses change the velocity at once, with no step in between. With mass 0 read as 1, each
    // adds 3 / 1, and the second use of the bad mass must not log again.
    EXPECT_FLOAT_EQ(rb->velocity.x, 6);
    EXPECT_EQ(logged().lines.size(), 1u);
    EXPECT_TRUE(Logged("has mass 0"));
}

TEST_F(RigidbodyTest, InstantiatedBodyKeepsSettingsButNotPendingMoves) {
    Rigidbody* rb = FreeBody();
    rb->mass = 3;
    rb->constraints = RigidbodyConstraints::FreezePositionZ;
    rb->MovePosition({9, 9, 9});
    Rigidbody* copy = Instantiate(rb);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mass, 3);
    EXPECT_EQ(copy->constraints, RigidbodyConstraints::FreezePositionZ);
    // The copy has no move of its own waiting, so this step leaves it at the origin while the
    // original jumps. The original's frozen z axis does not hold back an explicit MovePosition.
    Steps(1);
    EXPECT_EQ(copy->position(), Vec3(0));
    EXPECT_EQ(rb->position(), Vec3(9, 9, 9));
}

}  // namespace

// The default copy is the template copy: every designer value comes along (including any added
// later), while forces, moves, the world registration and the mass warning start afresh.
TEST_F(RigidbodyTest, InstantiateCopiesDesignerValuesButNoRunState) {
    Rigidbody* rb = FreeBody();
    rb->isKinematic = false;
    rb->useGravity = false;
    rb->mass = 0;  // warns once per body
    rb->drag = 0.5f;
    rb->angularDrag = 0.25f;
    rb->velocity = {1, 2, 3};
    rb->angularVelocity = {0, 0.5f, 0};
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->sweepTriggers = true;
    rb->AddForce({100, 0, 0}, ForceMode::Force);  // pending until the next step
    // The count must be exactly one before copying, so that a second line later can come only from
    // the copy.
    ASSERT_EQ(logged().lines.size(), 1u);

    Rigidbody* copy = Instantiate(rb);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isKinematic);
    EXPECT_FALSE(copy->useGravity);
    EXPECT_EQ(copy->mass, 0);
    EXPECT_EQ(copy->drag, 0.5f);
    EXPECT_EQ(copy->angularDrag, 0.25f);
    EXPECT_EQ(copy->velocity, Vec3(1, 2, 3));
    EXPECT_EQ(copy->angularVelocity, Vec3(0, 0.5f, 0));
    EXPECT_EQ(copy->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(copy->sweepTriggers);

    copy->AddForce({1, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(logged().lines.size(), 2u) << "the copy warns about its own mass";
    Vec3 start = copy->position();
    Steps(1);
    // The copy starts at x velocity 1, gains 1 from its impulse with mass 0 read as 1, and drag
    // then divides 2 by 1.01, giving about 1.98. An inherited force would have added another 100 *
    // 0.02 = 2.
    EXPECT_NEAR(copy->velocity.x, 2 / (1 + 0.5f * 0.02f), 1e-5f)
        << "the original's pending force stayed behind";
    // The original does receive its pending force in this step: (1 + 2) / 1.01 is about 2.97.
    EXPECT_GT(rb->velocity.x, copy->velocity.x);
    EXPECT_NE(copy->position(), start) << "the copy is in the world on its own";
    DestroyImmediate(rb->gameObject());
    Vec3 before = copy->position();
    Steps(1);
    EXPECT_NE(copy->position(), before) << "and stays there when the original goes";
}
