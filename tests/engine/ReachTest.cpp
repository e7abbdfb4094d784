// Reach: components that sleep while far are left out of the frame until near, and a far
// transform's tweens keep time without writing the in-between frames.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

class Counter : public ComponentT<Counter> {
public:
    explicit Counter(bool sleepy = true) { SetSleepsWhenFar(sleepy); }
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

class ReachTest : public test::SceneFixture {
protected:
    void SetUp() override {
        LoadScene("Reach", [this](Scene&) {
            focus = GameObject::Create("Focus")->transform();
            engine->reach.Follow(focus, 50);
        });
    }
    GameObject* At(const char* name, Vec3 where) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(where);
        return o;
    }
    Transform* focus = nullptr;
};

TEST_F(ReachTest, FarSleepersMissTheirHooksUntilNearAndOthersNever) {
    Counter* far = At("far", {0, 0, 80})->AddComponent<Counter>();
    Counter* awake = At("far, awake", {0, 0, 80})->AddComponent<Counter>(false);
    Counter* near = At("near", {0, 0, 20})->AddComponent<Counter>();
    Frames(20);  // long enough for every sleeper to be looked at
    const int farUpdates = far->updates, farLate = far->lateUpdates;
    EXPECT_LT(farUpdates, 20);
    EXPECT_LT(farLate, 20);
    Frames(30);
    EXPECT_EQ(far->updates, farUpdates) << "a far sleeper kept being updated";
    EXPECT_EQ(far->lateUpdates, farLate);
    EXPECT_EQ(awake->updates, 50);
    EXPECT_EQ(near->updates, 50);
    EXPECT_EQ(near->lateUpdates, 50);

    // Brought near (the focus moves to it): back within a few frames, once a frame, both hooks.
    focus->SetPosition({0, 0, 60});
    Frames(10);
    const int back = far->updates, backLate = far->lateUpdates;
    Frames(30);
    EXPECT_EQ(far->updates - back, 30);
    EXPECT_EQ(far->lateUpdates - backLate, 30);
    EXPECT_EQ(near->updates, 90) << "20 from the focus is still near";
}

TEST_F(ReachTest, ASleeperSwitchedOffAndOnOrDestroyedWhileFarIsListedOnceOrNotAtAll) {
    Counter* toggled = At("toggled", {0, 0, 80})->AddComponent<Counter>();
    Counter* destroyed = At("destroyed", {0, 0, 80})->AddComponent<Counter>();
    Frames(20);
    toggled->SetEnabled(false);
    toggled->SetEnabled(true);  // listed again by the enable, near or far
    Destroy(destroyed->gameObject());
    focus->SetPosition({0, 0, 80});
    Frames(20);
    const int before = toggled->updates;
    Frames(10);
    EXPECT_EQ(toggled->updates - before, 10) << "woken twice or never";
}

TEST_F(ReachTest, AReachThatEndsWakesEverySleeper) {
    Counter* far = At("far", {0, 0, 500})->AddComponent<Counter>();
    Frames(20);
    const int parked = far->updates;
    Frames(5);
    EXPECT_EQ(far->updates, parked);
    engine->reach.Clear();
    Frames(5);
    EXPECT_EQ(far->updates, parked + 5);
    // A scene load ends a reach too: the next scene starts with everything near.
    LoadScene("Next", [](Scene&) {});
    EXPECT_FALSE(engine->reach.active());
}

TEST_F(ReachTest, AFarTweenKeepsTimeAndWritesOnlyItsEnd) {
    Transform* far = At("far", {0, 0, 80})->transform();
    Transform* near = At("near", {0, 0, 10})->transform();
    Tweens::Move(far, Vec3{0, 10, 80}, 1.f).SetEase(Ease::Linear);
    Tweens::Move(near, Vec3{0, 10, 10}, 1.f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(far->position(), (Vec3{0, 0, 80})) << "the in-between frames were written";
    EXPECT_NEAR(near->position().y, 5.f, 0.2f);
    // Come near halfway: from the next frame on it is where a near tween of the same age is.
    focus->SetPosition({0, 0, 40});
    Frames(8);
    EXPECT_NEAR(far->position().y, near->position().y, 1e-5f);
    focus->SetPosition({0, 0, 0});
    Frames(40);
    EXPECT_EQ(far->position(), (Vec3{0, 10, 80})) << "the end was not written";

    // A tween that calls back on every update is written as ever: its callback may read the value.
    float seen = -1;
    Transform* watched = At("watched", {0, 0, 90})->transform();
    Tweens::Move(watched, Vec3{0, 10, 90}, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        seen = watched->position().y;
    });
    Frames(30);
    EXPECT_GT(seen, 3.f);
    EXPECT_EQ(watched->position().y, seen);
}

}  // namespace
