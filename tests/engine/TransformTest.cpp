// Poses, Euler angles, look rotation and re-parenting.
#include <gtest/gtest.h>

#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

class TransformTest : public test::SceneFixture {};

TEST(MathTest, EulerAppliesZThenXThenY) {
    // 90 about Y turns forward to the right; 90 about X turns it down.
    EXPECT_TRUE(math::Approximately(math::Euler(0, 90, 0) * math::kForward, math::kRight));
    EXPECT_TRUE(math::Approximately(math::Euler(90, 0, 0) * math::kForward, math::kDown));
    // z first: the up vector rolled by z=90 points left, then yaw 90 keeps it left-ish of forward
    Quat q = math::Euler(0, 90, 90);
    Quat manual = math::AngleAxis(90, math::kUp) * math::AngleAxis(90, math::kForward);
    EXPECT_TRUE(math::Approximately(q, manual));
}

TEST(MathTest, EulerRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        Vec3 back = math::ToEuler(math::Euler(e));
        EXPECT_TRUE(math::Approximately(math::Euler(back), math::Euler(e)))
            << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-3f);
    }
}

TEST(MathTest, LookRotationFacesTheDirection) {
    Vec3 dir = glm::normalize(Vec3{1, 0, 1});
    Quat q = math::LookRotation(dir);
    EXPECT_TRUE(math::Approximately(q * math::kForward, dir));
    EXPECT_NEAR((q * math::kUp).y, 1.f, 1e-5f);
    // straight up does not produce NaNs
    Quat up = math::LookRotation(math::kUp);
    EXPECT_FALSE(std::isnan(up.w));
}

TEST(MathTest, VectorEqualityIsSquaredDistanceBelowTinyEpsilon) {
    EXPECT_TRUE(math::Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.000001f}));
    EXPECT_FALSE(math::Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3.001f}));
}

TEST_F(TransformTest, WorldPoseThroughParents) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(math::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(math::Approximately(c->transform()->position(), Vec3{12, 0, 0}));
    EXPECT_TRUE(math::Approximately(c->transform()->forward(), math::kRight));
    c->transform()->SetPosition({10, 4, 0});
    EXPECT_TRUE(math::Approximately(c->transform()->localPosition(), Vec3{0, 2, 0}));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({5, 0, 0});
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 1, 1});
    a->transform()->SetParent(p->transform(), true);
    EXPECT_TRUE(math::Approximately(a->transform()->position(), Vec3{1, 1, 1}));
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 1});
    b->transform()->SetParent(p->transform(), false);
    EXPECT_TRUE(math::Approximately(b->transform()->position(), Vec3{6, 1, 1}));
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    p->transform()->SetParent(c->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(Logged("descendant"));
}

}  // namespace
