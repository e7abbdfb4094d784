// Physics queries: raycasts (nearest, distance, layers, triggers, camera rays) and sphere overlaps.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestKit.h"
#include "engine/render/Camera.h"

using namespace suds;
using suds::test::PhysicsFixture;

namespace {

class QueryTest : public PhysicsFixture {
protected:
    // Three unit boxes along +z at 5, 10 and 15, on layers 0, 1 and 2.
    void Row() {
        for (int i = 0; i < 3; ++i) {
            GameObject* go = Box("box" + std::to_string(i), {0, 0, 5.f * (i + 1)});
            go->SetLayer(i);
        }
    }
    Ray Forward() const { return Ray{{0, 0, 0}, {0, 0, 1}}; }
};

TEST_F(QueryTest, RaycastReportsTheNearestHit) {
    Row();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.gameObject->name(), "box0");
    EXPECT_EQ(hit.collider.Get(), hit.gameObject->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform.Get(), hit.gameObject->transform());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_TRUE(math::Approximately(hit.point, {0, 0, 4.5f}));
    EXPECT_TRUE(math::Approximately(hit.normal, {0, 0, -1}));
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
}

TEST_F(QueryTest, RaycastFilters) {
    Row();
    struct Case {
        float maxDistance;
        int layerMask;
        const char* expected;  // null: no hit
    };
    const Case cases[] = {
        {4.4f, kAllLayers, nullptr},       // stops short of the first face
        {4.5f, kAllLayers, "box0"},        // reaching the face is enough
        {Physics::kInfinity, ~1, "box1"},  // layer 0 masked out
        {Physics::kInfinity, 1 << 2, "box2"}, {Physics::kInfinity, 0, nullptr}, {9.4f, ~1, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(Forward(), hit, c.maxDistance, c.layerMask);
        EXPECT_EQ(got, c.expected != nullptr) << c.maxDistance << " " << c.layerMask;
        if (got && c.expected) {
            EXPECT_EQ(hit.gameObject->name(), c.expected);
        }
    }
}

TEST_F(QueryTest, TriggersAndDisabledCollidersAndRayStartsInside) {
    Row();
    GameObject* fog = Box("fog", {0, 0, 2}, Vec3(1), true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_EQ(hit.gameObject.Get(), fog);
    ASSERT_TRUE(Physics::Raycast(Forward(), hit, Physics::kInfinity, kAllLayers, false));
    EXPECT_EQ(hit.gameObject->name(), "box0");

    GameObject::Find("box0")->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Forward(), hit, Physics::kInfinity, kAllLayers, false));
    EXPECT_EQ(hit.gameObject->name(), "box1");

    Ray fromInside{{0, 0, 10}, {0, 0, 1}};  // inside box1: it passes through to box2
    ASSERT_TRUE(Physics::Raycast(fromInside, hit));
    EXPECT_EQ(hit.gameObject->name(), "box2");
}

TEST_F(QueryTest, RaycastAllIsNearestFirst) {
    Row();
    auto hits = Physics::RaycastAll(Forward());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "box0");
    EXPECT_EQ(hits[1].gameObject->name(), "box1");
    EXPECT_EQ(hits[2].gameObject->name(), "box2");
    EXPECT_FLOAT_EQ(hits[2].distance, 14.5f);
}

// The nearest hit wins whatever the registration order, the earlier collider of two at the same
// distance, and a collider that grew towards the ray since the last step beats the one it passed;
// the same with or without a step before the ray. Raycast always agrees with RaycastAll's first.
TEST_F(QueryTest, RaycastTakesTheNearestHitWhateverTheOrder) {
    struct Case {
        const char* name;
        std::function<void(Transform* top)> build;
        std::function<void(Transform* top)> change;  // after the step, if any
        const char* expected;
        float distance;
    };
    auto box = [this](const char* name, float z, Transform* top) {
        return Box(name, {0, 0, z}, Vec3(1), false, top);
    };
    const Case cases[] = {
        {"farther first",
         [&](Transform* top) {
             box("far", 10, top);
             box("near", 5, top);
         },
         nullptr, "near", 4.5f},
        {"same place",
         [&](Transform* top) {
             box("far", 10, top);
             box("first", 5, top);
             box("second", 5, top);
         },
         nullptr, "first", 4.5f},
        {"grown towards the ray",
         [&](Transform* top) {
             box("near", 5, top);
             box("far", 10, top);
         },
         [](Transform* top) {
             top->GetChild(1)->gameObject()->GetComponent<BoxCollider>()->size = {1, 1, 15};
         },
         "far", 2.5f},
    };
    for (const Case& c : cases) {
        for (bool stepFirst : {false, true}) {
            GameObject* top = GameObject::Create("top");
            c.build(top->transform());
            if (stepFirst) Steps(1);
            if (c.change) c.change(top->transform());
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(Forward(), hit)) << c.name << stepFirst;
            EXPECT_EQ(hit.gameObject->name(), c.expected) << c.name << stepFirst;
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name << stepFirst;
            const auto all = Physics::RaycastAll(Forward());
            ASSERT_FALSE(all.empty()) << c.name << stepFirst;
            EXPECT_EQ(all.front().collider.Get(), hit.collider.Get()) << c.name << stepFirst;
            EXPECT_EQ(all.front().point, hit.point) << c.name << stepFirst;
            EXPECT_EQ(all.front().normal, hit.normal) << c.name << stepFirst;
            DestroyImmediate(top);
        }
    }
}

TEST_F(QueryTest, RotationAndScaleShapeTheCollider) {
    GameObject* diamond = Box("diamond", {0, 0, 5});
    diamond->transform()->SetEulerAngles({0, 45, 0});
    GameObject* big = Ball("big", {3, 0, 5});
    big->transform()->SetLocalScale({1, 2, 1});  // the largest axis scales the radius
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(), hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-4f);  // the corner points at the ray
    ASSERT_TRUE(Physics::Raycast(Ray{{3, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-4f);
}

TEST_F(QueryTest, ScreenCentreRayHitsTheCubeInFront) {
    GameObject* cam = GameObject::Create("camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    GameObject* cube = Box("cube", {0, 0, 0});
    const Screen& s = engine->screen;
    RaycastHit hit;
    Ray centre = Camera::main()->ScreenPointToRay({s.width / 2.f, s.height / 2.f});
    ASSERT_TRUE(Physics::Raycast(centre, hit));
    EXPECT_EQ(hit.gameObject.Get(), cube);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Camera::main()->ScreenPointToRay({0, 0})));
}

TEST_F(QueryTest, OverlapSphereUsesTheRealShapes) {
    GameObject* diamond = Box("diamond", {0, 0, 0}, Vec3(2));
    diamond->transform()->SetEulerAngles({0, 45, 0});
    Ball("ball", {5, 0, 0});
    struct Case {
        Vec3 center;
        float radius;
        size_t count;
    };
    const Case cases[] = {
        {{1.2f, 0, 1.2f}, 0.1f, 0},  // inside the unrotated box's corner, outside the diamond
        {{1.3f, 0, 0}, 0.1f, 1},     // the diamond's corner reaches out to 1.414
        {{4.3f, 0, 0}, 0.25f, 1},   {{3, 0, 0}, 3, 2},
        {{0, 5, 0}, 1, 0},          {{0, 0, 0}, -1, 0},  // a negative radius finds nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius).size(), c.count)
            << c.center.x << "," << c.center.z;
}

TEST_F(QueryTest, BadRaysFindNothing) {
    Row();
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(Physics::Raycast(Ray{{NAN, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(Physics::Raycast(Forward(), -1.f));
}

}  // namespace

namespace {

// A query between two steps sees the collider as it is now, not as the last step left it: a ray
// that passed the box before a change hits it after, whether the change is to the box's pose, a
// far parent's pose or the box's size or centre.
TEST_F(QueryTest, RaysBetweenStepsSeeChangesSinceTheLastStep) {
    struct Case {
        const char* name;
        std::function<void(GameObject* box, Transform* top)> change;
    };
    const Case cases[] = {
        {"moved",
         [](GameObject* b, Transform*) {
             b->transform()->SetPosition({0, 2, -5});
         }},
        {"parent moved",
         [](GameObject*, Transform* top) {
             top->SetPosition({0, 2, 0});
         }},
        {"grown",
         [](GameObject* b, Transform*) {
             b->GetComponent<BoxCollider>()->size = {1, 5, 1};
         }},
        {"centre",
         [](GameObject* b, Transform*) {
             b->GetComponent<BoxCollider>()->center = {0, 2, 0};
         }},
    };
    const Ray beside{{-3, 2, -5}, {1, 0, 0}};  // passes 1.5 above the unit box at first
    for (const Case& c : cases) {
        GameObject* top = GameObject::Create("top");
        Transform* parent = top->transform();
        for (int i = 0; i < 5; ++i) parent = GameObject::Create("link", parent)->transform();
        GameObject* box = Box("box", {0, 0, -5}, Vec3(1), false, parent);
        Steps(1);
        EXPECT_FALSE(Physics::Raycast(beside, 10)) << c.name;
        c.change(box, top->transform());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(beside, hit, 10)) << c.name;
        EXPECT_EQ(hit.gameObject.Get(), box) << c.name;
        EXPECT_NEAR(hit.distance, 2.5f, 1e-4f) << c.name;
        DestroyImmediate(top);
    }
}

}  // namespace
