// Collider world shapes: the matrix-free path for root transforms, and the cached shape following
// every kind of change (pose, parents, size) without going stale.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestKit.h"

using namespace suds;
using suds::test::PhysicsFixture;
using Strings = std::vector<std::string>;

namespace {

class ColliderShapeTest : public PhysicsFixture {};

void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST_F(ColliderShapeTest, RootShapeMatchesTheMatrixShape) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale, center;
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
        {"moved, offset centre", {3, -2, 7}, {0, 0, 0}, {1, 1, 1}, {0.5f, 1, -2}},
        {"turned", {1, 2, 3}, {30, 45, 60}, {1, 1, 1}, {0.5f, 0, 0}},
        {"stretched and turned", {0, 1, 0}, {0, 90, 20}, {2, 0.5f, 3}, {1, 1, 1}},
        {"mirrored", {0, 0, 0}, {0, 30, 0}, {-2, 1, 1}, {1, 0, 0}},
        {"flattened", {0, 0, 0}, {10, 0, 0}, {1, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition(c.position);
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->center = c.center;
        box->size = {1, 2, 3};
        auto* ball = go->AddComponent<SphereCollider>();
        ball->center = c.center;
        ball->radius = 0.75f;
        for (Collider* col : {static_cast<Collider*>(box), static_cast<Collider*>(ball)}) {
            ColliderShape fast = col->worldShape();
            ColliderShape full = col->ShapeIn(go->transform()->localToWorldMatrix());
            std::string what = std::string(c.name) + (col == box ? " box" : " sphere");
            ExpectNear(fast.center, full.center, what);
            EXPECT_NEAR(fast.radius, full.radius, 1e-5f) << what;
            ExpectNear(fast.halfExtents, full.halfExtents, what);
            for (int i = 0; i < 3; ++i) ExpectNear(fast.axes[i], full.axes[i], what);
        }
    }
}

// A trigger box three units from a kinematic ball; each change between two steps brings them
// together, and the box's cached shape must notice it.
TEST_F(ColliderShapeTest, CachedShapeFollowsEveryChange) {
    struct Case {
        const char* name;
        std::function<void(GameObject* box, Transform* parent)> change;
    };
    const Case cases[] = {
        {"SetPosition",
         [](GameObject* b, Transform*) {
             b->transform()->SetPosition({0, 3, 0});
         }},
        {"SetLocalPosition",
         [](GameObject* b, Transform*) {
             b->transform()->SetLocalPosition({0, 3, 0});
         }},
        {"Translate",
         [](GameObject* b, Transform*) {
             b->transform()->Translate({0, 3, 0});
         }},
        {"SetLocalScale",
         [](GameObject* b, Transform*) {
             b->transform()->SetLocalScale({1, 14, 1});
         }},
        {"size",
         [](GameObject* b, Transform*) {
             b->GetComponent<BoxCollider>()->size = {1, 6.5f, 1};
         }},
        {"center",
         [](GameObject* b, Transform*) {
             b->GetComponent<BoxCollider>()->center = {0, 3, 0};
         }},
        {"turned",
         [](GameObject* b, Transform*) {
             b->transform()->SetEulerAngles({0, 0, 90});
         }},
        {"Rotate",
         [](GameObject* b, Transform*) {
             b->transform()->Rotate({0, 0, 90});
         }},
        {"parent moved",
         [](GameObject*, Transform* p) {
             p->SetPosition({0, 3, 0});
         }},
        {"parent turned",
         [](GameObject*, Transform* p) {
             p->SetLocalEulerAngles({0, 0, 90});
         }},
        {"parent scaled",
         [](GameObject*, Transform* p) {
             p->SetLocalScale({1, 14, 1});
         }},
        {"re-parented",
         [](GameObject* b, Transform*) {
             GameObject* other = GameObject::Create("other");
             other->transform()->SetPosition({0, 3, 0});
             b->transform()->SetParent(other->transform(), false);
         }},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The box is long along x, so turning it by 90 degrees about z reaches the ball. It sits
        // at the bottom of a chain of parents deeper than the cached one for the parent rows to
        // change a far ancestor as well as a near one.
        GameObject* top = GameObject::Create("top");
        Transform* parent = top->transform();
        for (int i = 0; i < 5; ++i) parent = GameObject::Create("link", parent)->transform();
        GameObject* box = Box("box", {0, 0, 0}, {6.5f, 0.5f, 0.5f}, true, parent);
        GameObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
        Body(ball, true);
        Listen(ball);
        Steps(1);
        ASSERT_TRUE(calls.empty()) << c.name;
        c.change(box, std::string(c.name).starts_with("parent") ? top->transform() : parent);
        Steps(1);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_TRUE(calls[0].ends_with(":enter:box")) << c.name << ": " << calls[0];
        DestroyImmediate(top);
        DestroyImmediate(ball);
        if (box->IsAlive()) DestroyImmediate(box);
    }
}

// The same changes one link below the box, where the cached chain of parents is checked exactly.
TEST_F(ColliderShapeTest, NearParentMovesItsChildCollider) {
    GameObject* holder = GameObject::Create("holder");
    Box("box", {0, 0, 0}, Vec3(1), true, holder->transform());
    GameObject* ball = Ball("ball", {0, 3, 0}, 0.25f);
    Body(ball, true);
    Listen(ball);
    Steps(1);
    holder->transform()->SetPosition({0, 3, 0});
    Steps(1);
    holder->transform()->SetPosition({0, 0, 0});
    Steps(1);
    Strings want = {"2:enter:box", "3:exit:box"};
    EXPECT_EQ(calls, want);
}

}  // namespace
