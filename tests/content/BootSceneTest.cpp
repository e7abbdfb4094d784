// The boot scene: taps recolour the spinner and drop cubes that bounce, settle and stay bounded.
#include "content/BootScene.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "testkit/SceneFixture.h"

namespace suds::content {
namespace {

// Each test starts from a freshly loaded boot scene that has run one frame. The tests find objects
// by the names the scene gives them, such as "Spinner", "Boot" and "Cube 1".
class BootSceneTest : public test::SceneFixture {
protected:
    void SetUp() override {
        RegisterBootScene(*engine);
        ASSERT_TRUE(engine->LoadSceneNow(kBootSceneName));
        Frames(1);
    }
    static constexpr Vec2 kCentre{270, 480};

    // Cubes are counted by their BounceController, not by name, so the count holds whatever
    // numbers the cubes carry.
    int LiveCubes() const {
        int n = 0;
        engine->ForEachObject([&](GameObject* o) {
            n += o->GetComponent<BounceController>() ? 1 : 0;
            return true;
        });
        return n;
    }
    Color SpinnerColour() const {
        return GameObject::Find("Spinner")->GetComponent<MeshRenderer>()->sharedMaterial()->color;
    }
};

TEST_F(BootSceneTest, DroppedCubeBouncesThenRestsOnTheFloorInsideThePen) {
    Tap(kCentre);
    GameObject* cube = GameObject::Find("Cube 1");
    ASSERT_NE(cube, nullptr);
    const float dropHeight = cube->transform()->position().y;

    float lowest = dropHeight, highestAfterFirstFall = 0;
    bool fell = false;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        const float y = cube->transform()->position().y;
        lowest = std::min(lowest, y);
        // 0.3 lies just above the resting height of 0.25. Until the cube has been that low its
        // height is not recorded as a bounce; otherwise the drop itself would be the maximum and
        // the check against dropHeight would fail.
        if (y < 0.3f) fell = true;
        if (fell) highestAfterFirstFall = std::max(highestAfterFirstFall, y);
    }
    EXPECT_GE(lowest, 0.25f) << "the cube must never sink into the floor";
    EXPECT_GT(highestAfterFirstFall, 0.5f) << "it should bounce at least once";
    EXPECT_LT(highestAfterFirstFall, dropHeight) << "each bounce loses height";

    // After the 480 frames above the cube must be fully at rest: its centre at 0.25, inside 3.25
    // on both axes, with a velocity of exactly zero.
    const Vec3 rest = cube->transform()->position();
    EXPECT_FLOAT_EQ(rest.y, 0.25f);
    EXPECT_LE(std::abs(rest.x), 3.25f);
    EXPECT_LE(std::abs(rest.z), 3.25f);
    EXPECT_EQ(cube->GetComponent<BounceController>()->velocity, Vec3(0));
}

// Each colour is compared with the one just before it, so coming back to an earlier colour is
// allowed.
TEST_F(BootSceneTest, EveryTapRecoloursTheSpinner) {
    Color before = SpinnerColour();
    for (int i = 0; i < 3; ++i) {
        Tap(kCentre);
        const Color after = SpinnerColour();
        EXPECT_FALSE(after == before) << "tap " << i;
        before = after;
    }
}

TEST_F(BootSceneTest, OldestCubesGoOnceTheLimitIsReached) {
    const int limit = GameObject::Find("Boot")->GetComponent<BootTapController>()->maxCubes;
    // Cube names count up from 1 and are not reused. Three taps past the limit remove cubes 1 to 3
    // and leave 4 to limit + 3, which is exactly limit cubes.
    for (int i = 0; i < limit + 3; ++i) Tap({100.f + 20.f * static_cast<float>(i), 300});
    EXPECT_EQ(LiveCubes(), limit);
    EXPECT_EQ(GameObject::Find("Cube 3"), nullptr);
    EXPECT_NE(GameObject::Find("Cube 4"), nullptr);
    EXPECT_NE(GameObject::Find("Cube " + std::to_string(limit + 3)), nullptr);
}

TEST_F(BootSceneTest, SpinnerTurnsAtItsRate) {
    GameObject* spinner = GameObject::Find("Spinner");
    const Quat start = spinner->transform()->rotation();
    // Over one second the angle turned equals the rate in degrees per second, so the two can be
    // compared directly.
    RunFor(1.f);
    const float rate = spinner->GetComponent<SpinController>()->degreesPerSecond;
    EXPECT_NEAR(math::Angle(start, spinner->transform()->rotation()), rate, 0.5f);
}

TEST_F(BootSceneTest, TapWithoutCameraIsLoggedAndSkipped) {
    // The camera goes before the tap, so the tap has to cope without one: it logs a message and
    // drops no cube.
    DestroyImmediate(GameObject::Find("Main Camera"));
    Tap(kCentre);
    EXPECT_TRUE(Logged("no main camera"));
    EXPECT_EQ(LiveCubes(), 0);
}

}  // namespace
}  // namespace suds::content
