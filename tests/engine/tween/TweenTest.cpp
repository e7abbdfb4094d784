// Tweens on transforms, materials and values: end values, easing, timing, loops and time scales.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Transform.h"
#include "engine/tween/TweenTestKit.h"

using namespace suds;

namespace {

// Builds tweens through the static Tweens calls, steps a simulated clock with Frames(n) or
// RunFor(seconds), and compares what the tweens wrote with values worked out by hand. The expected
// numbers rest on 60 frames a second, so 30 frames are half of a one-second tween. Value tweens
// read and write test locals through lambdas that capture by reference, so those locals must
// outlive the frames that run the tween. Values in mid-flight are compared with a tolerance,
// because they add up from frame steps.
class TweenTest : public test::TweenFixture {};

void ExpectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Runs a table of factories and checks through one loop, so a new kind of transform tween needs
// only a new row with its end pose.
TEST_F(TweenTest, EachTransformTweenEndsOnItsValue) {
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> make;
        std::function<void(Transform*)> check;
    };
    const Case cases[] = {
        {"Move",
         [](Transform* t) {
             return Tweens::Move(t, {1, 2, 3}, 0.5f);
         },
         [](Transform* t) {
             ExpectVec(t->position(), {1, 2, 3});
         }},
        {"LocalMove",
         [](Transform* t) {
             return Tweens::LocalMove(t, {1, 2, 3}, 0.5f);
         },
         [](Transform* t) {
             ExpectVec(t->localPosition(), {1, 2, 3});
         }},
        {"MoveY", [](Transform* t) { return Tweens::MoveY(t, 7, 0.5f); },
         [](Transform* t) {
             // The object starts at world (10, 0, 0), so a tween of y alone must leave x at 10.
             ExpectVec(t->position(), {10, 7, 0});
         }},
        {"LocalMoveZ", [](Transform* t) { return Tweens::LocalMoveZ(t, -2, 0.5f); },
         [](Transform* t) {
             // World (10, 0, 0) is the parent's own origin, so the local position starts at zero
             // and only z changes.
             ExpectVec(t->localPosition(), {0, 0, -2});
         }},
        {"Scale", [](Transform* t) { return Tweens::Scale(t, 2.f, 0.5f); },
         [](Transform* t) {
             ExpectVec(t->localScale(), {2, 2, 2});
         }},
        {"ScaleX", [](Transform* t) { return Tweens::ScaleX(t, 3, 0.5f); },
         [](Transform* t) {
             ExpectVec(t->localScale(), {3, 1, 1});
         }},
        {"LocalRotate",
         [](Transform* t) {
             return Tweens::LocalRotate(t, {0, 0, 40}, 0.5f);
         },
         [](Transform* t) {
             // Angles are read back from a rotation, which loses some precision, hence the wider
             // tolerance.
             ExpectVec(t->localEulerAngles(), {0, 0, 40}, 1e-2f);
         }},
        {"Rotate",
         [](Transform* t) {
             return Tweens::Rotate(t, {0, 90, 0}, 0.5f);
         },
         [](Transform* t) {
             // The parent is already turned by 45 degrees, so a world yaw of 90 is a local yaw of
             // only 45. A tween that wrote the local rotation instead would end at 135.
             ExpectVec(t->eulerAngles(), {0, 90, 0}, 1e-2f);
         }},
        {"RotateQuat", [](Transform* t) { return Tweens::LocalRotateQuat(t, math::Euler(30, 0, 0), 0.5f); },
         [](Transform* t) { EXPECT_TRUE(math::Approximately(t->localRotation(), math::Euler(30, 0, 0))); }},
        {"Jump",
         [](Transform* t) {
             return Tweens::Jump(t, {4, 0, 4}, 2, 3, 0.5f);
         },
         [](Transform* t) {
             ExpectVec(t->position(), {4, 0, 4});
         }},
        {"Relative", [](Transform* t) { return Tweens::MoveX(t, 3, 0.5f).SetRelative(); },
         [](Transform* t) {
             // Relative turns the 3 into an offset from the start: 10 + 3 = 13.
             ExpectVec(t->position(), {13, 0, 0});
         }},
    };
    // The parent is moved and turned so that world and local tweens differ.
    Transform* parent = Make("parent", {10, 0, 0});
    parent->SetLocalRotation(math::Euler(0, 45, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Make(c.name, Vec3(0), parent);
        t->SetPosition({10, 0, 0});
        t->SetLocalRotation(Quat(1, 0, 0, 0));
        int completed = 0;
        // The counter is captured by reference and is new in each pass. That is sound because
        // RunFor lasts exactly the 0.5 s of the tween, which ends before the counter goes out of
        // scope.
        c.make(t).OnComplete([&] { ++completed; });
        RunFor(0.5f);
        EXPECT_EQ(completed, 1);
        c.check(t);
    }
    // Finished tweens must leave the live count without being killed by hand.
    EXPECT_EQ(Tweens::Count(), 0);
}

// Half way through, progress is 0.5. OutQuad gives 1 - 0.5 * 0.5 = 0.75, so 7.5 of 10; InQuad
// gives 0.25, so 2.5; Linear and InOutCubic both give 5. The row with setEase false ignores its
// ease field and tests the default.
TEST_F(TweenTest, MidPointFollowsTheEaseWithOutQuadByDefault) {
    struct Case {
        bool setEase;
        Ease ease;
        float want;
    };
    for (Case c : {Case{false, Ease::Linear, 7.5f}, Case{true, Ease::Linear, 5.f},
                   Case{true, Ease::InQuad, 2.5f}, Case{true, Ease::InOutCubic, 5.f}}) {
        Transform* t = Make("t");
        Tween tw = Tweens::MoveX(t, 10, 1);
        if (c.setEase) tw.SetEase(c.ease);
        Frames(30);
        EXPECT_NEAR(t->position().x, c.want, 1e-3f);
        // The tween is only half done here; killing it keeps it from running on through the next
        // case.
        Tweens::KillAll();
    }
}

// Runs a callback from inside a component's Update, which lets a test create a tween in the middle
// of a frame rather than between frames.
struct Spawner : ComponentT<Spawner> {
    std::function<void()> once;
    void Update() override {
        // The exchange empties the member before the call, so the callback runs once and may even
        // set a new one.
        if (once) std::exchange(once, nullptr)();
    }
};

TEST_F(TweenTest, StartsOnTheFrameAfterItIsCreated) {
    float v = 0;
    GameObject::Create("spawner")->AddComponent<Spawner>()->once = [&] {
        // 60 units in one second, linear, is one unit a frame, which makes a start that is one
        // frame early or late easy to see.
        Tweens::To([&] { return v; }, [&](float x) { v = x; }, 60.f, 1.f).SetEase(Ease::Linear);
    };
    Frames(1);  // the component's first Update creates the tween
    EXPECT_EQ(v, 0.f);
    Frames(1);
    EXPECT_NEAR(v, 1.f, 1e-4f);
}

// The delay of 0.5 s is 30 frames. The object is moved after 10 of them, and after 20 more the
// delay is just used up: the tween has started but has not advanced.
TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartValueIsReadWhenItStarts) {
    Transform* t = Make("t");
    int started = 0;
    Tween tw = Tweens::MoveX(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });
    Frames(10);
    t->SetPosition({4, 0, 0});  // moved by someone else during the delay
    Frames(20);
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(t->position().x, 4.f, 1e-4f);
    // Elapsed leaves the delay out, so it is still zero after half a second.
    EXPECT_NEAR(tw.Elapsed(), 0.f, 1e-4f);
    Frames(30);
    EXPECT_NEAR(t->position().x, 7.f, 1e-3f);  // half way from 4, not from 0
    Frames(30);
    EXPECT_NEAR(t->position().x, 10.f, 1e-5f);
    EXPECT_FALSE(tw.IsActive());
}

// Frame 90 is half way through the second pass. Restart goes from 0 again and yoyo comes back from
// 10, so both read 5, while incremental adds to the first pass: 10 + 5 = 15. A yoyo ends on 0
// after an even number of passes and on 10 after an odd one.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at1_5;
        float atEnd;
    };
    const Case cases[] = {
        {"restart", 2, LoopType::Restart, 5, 10},
        {"yoyo", 2, LoopType::Yoyo, 5, 0},
        {"yoyo3", 3, LoopType::Yoyo, 5, 10},
        {"incremental", 2, LoopType::Incremental, 15, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0;
        int completed = 0;
        Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnComplete([&] { ++completed; });
        // Duration covers all loops: two passes of one second are 2 s.
        EXPECT_FLOAT_EQ(tw.Duration(), float(c.loops));
        Frames(90);
        EXPECT_NEAR(v, c.at1_5, 1e-3f);
        // Runs 1.5 s past the end, so a tween that went on or completed twice would show below.
        RunFor(float(c.loops));
        EXPECT_FLOAT_EQ(v, c.atEnd);
        EXPECT_EQ(completed, 1);
    }
}

// Eleven full passes end at 10, and a quarter of the way back down gives 10 - 2.5 = 7.5. Complete
// then has no last pass to jump to and settles on the forward end value, 10, although the current
// pass was heading for 0.
TEST_F(TweenTest, EndlessYoyoKeepsGoingAndCompletesOnItsEndValue) {
    float v = 0;
    int completed = 0;
    Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnComplete([&] { ++completed; });
    EXPECT_TRUE(std::isinf(tw.Duration()));
    RunFor(11.25f);  // the twelfth pass runs backwards
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NEAR(v, 7.5f, 1e-2f);
    tw.Complete();
    EXPECT_FLOAT_EQ(v, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
}

// Both kinds are created before the scale changes, so the scale must be read as the tweens run.
// Frozen tweens lose no progress: once the scale is 1 again, 30 frames bring the scaled one to 5,
// the same value the unscaled one had reached during the freeze.
TEST_F(TweenTest, ZeroTimeScaleFreezesScaledTweensButNotUnscaledOnes) {
    Transform* scaled = Make("scaled");
    Transform* real = Make("real");
    Tweens::MoveX(scaled, 10, 1).SetEase(Ease::Linear);
    Tweens::MoveX(real, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    bool scaledCall = false, realCall = false;
    Tweens::DelayedCall(0.5f, [&] { scaledCall = true; });
    // The last argument makes the delayed call ignore the time scale, as SetUpdate(true) does for
    // a tween.
    Tweens::DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    engine->time.timeScale = 0;
    Frames(30);
    EXPECT_EQ(scaled->position().x, 0.f);
    EXPECT_NEAR(real->position().x, 5.f, 1e-3f);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(realCall);
    engine->time.timeScale = 1;
    Frames(30);
    EXPECT_NEAR(scaled->position().x, 5.f, 1e-3f);
    EXPECT_TRUE(scaledCall);
}

// The first 30 frames cover 0.5 s. At double speed a frame counts 1/30 s, so 14 frames reach about
// 0.967 s and the fifteenth reaches 1 s. The change must not rescale the time already played.
TEST_F(TweenTest, TimeScaleOfOneTweenCanChangeWhileItRuns) {
    float v = 0;
    bool done = false;
    Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 100.f, 1.f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { done = true; });
    Frames(30);
    EXPECT_NEAR(v, 50.f, 1e-2f);
    tw.SetTimeScale(2);
    Frames(14);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(v, 100.f);
}

// With SetSpeedBased the 5 is units a second, not seconds: from 2 to 12 is 10 units, so the tween
// lasts 2 s and is half way, at 7, after 60 frames.
TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
    Transform* t = Make("t", {2, 0, 0});
    Tween tw = Tweens::MoveX(t, 12, 5).SetSpeedBased().SetEase(Ease::Linear);
    Frames(60);
    EXPECT_FLOAT_EQ(tw.Duration(), 2.f);
    EXPECT_NEAR(t->position().x, 7.f, 1e-3f);
    Frames(60);
    EXPECT_FLOAT_EQ(t->position().x, 12.f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, PunchSpringsOutAndReturnsToTheStart) {
    Transform* t = Make("t", {1, 2, 3});
    t->SetLocalScale({2, 2, 2});
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1);
    Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 5, 0.5f);
    // The extremes start outside the range the springs can reach, so the first sample replaces
    // them.
    float maxScale = 0, minScale = 10, maxY = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        maxScale = std::max(maxScale, t->localScale().x);
        minScale = std::min(minScale, t->localScale().x);
        maxY = std::max(maxY, t->localPosition().y);
    }
    EXPECT_GT(maxScale, 2.3f);
    EXPECT_LT(minScale, 1.9f);  // swings back past the start
    EXPECT_GT(maxY, 2.6f);
    // Compared exactly: a spring that left a small remainder would make an object drift with
    // repeated punches.
    EXPECT_EQ(t->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(t->localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, JumpArcsAboveTheLineAndLands) {
    Transform* t = Make("t");
    // Two hops share the 6 units and the one second, so a hop covers 3 units in 30 frames and
    // peaks after 15, at x = 1.5.
    Tweens::Jump(t, {6, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    Frames(15);  // the top of the first hop
    EXPECT_NEAR(t->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(t->position().y, 2.f, 1e-3f);
    Frames(15);  // between hops, on the ground
    EXPECT_NEAR(t->position().y, 0.f, 1e-3f);
    Frames(30);
    EXPECT_EQ(t->position(), Vec3(6, 0, 0));
}

// The generator is seeded again before each run, and the first shake is over after its 30 frames,
// so the two never draw from it at the same time.
TEST_F(TweenTest, ShakeIsDeterministicAndReturnsToTheStartRotation) {
    auto run = [&](Transform* t) {
        engine->random.Seed(77);
        Tweens::ShakeRotation(t, 0.5f, Vec3(20), 10, 90, true);
        std::vector<Quat> seen;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            seen.push_back(t->localRotation());
        }
        return seen;
    };
    Transform* a = Make("a");
    Transform* b = Make("b");
    const Quat start = math::Euler(0, 30, 0);
    a->SetLocalRotation(start);
    b->SetLocalRotation(start);
    auto sa = run(a);
    auto sb = run(b);
    EXPECT_EQ(sa, sb);
    float maxAngle = 0;
    for (const Quat& q : sa) maxAngle = std::max(maxAngle, math::Angle(q, start));
    // Two sequences that never moved would also be equal, so this proves that the shake did turn
    // the object.
    EXPECT_GT(maxAngle, 5.f);
    EXPECT_TRUE(math::Approximately(a->localRotation(), start));
}

// Fade touches alpha alone: red, green and blue must come out exactly as they went in.
TEST_F(TweenTest, MaterialColourAndFade) {
    auto colour = std::make_shared<Material>("c", Color(0, 0, 0, 1));
    auto fade = std::make_shared<Material>("f", Color(0.2f, 0.4f, 0.6f, 1));
    Tweens::Color(colour, Color(1, 0.5f, 0, 0.5f), 0.5f);
    Tweens::Fade(fade, 0, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(fade));
    RunFor(0.5f);
    EXPECT_EQ(colour->color, Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(fade->color, Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_FALSE(Tweens::IsTweening(fade));
}

// The three tweens run side by side, one for each value type, and must land exactly on their
// targets when the 0.25 s are up.
TEST_F(TweenTest, ValueTweensOfEachType) {
    Vec2 v2(0);
    Vec3 v3(0);
    Color c = Color::Black();
    Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(1, 2), 0.25f);
    Tweens::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3(1, 2, 3), 0.25f);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::Red(), 0.25f);
    RunFor(0.25f);
    EXPECT_EQ(v2, Vec2(1, 2));
    EXPECT_EQ(v3, Vec3(1, 2, 3));
    EXPECT_EQ(c, Color::Red());
}

// Time spent paused does not count: 30 frames before the pause and 30 after it make up the full
// second.
TEST_F(TweenTest, PausedTweensHoldAndResume) {
    float v = 0;
    Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetEase(Ease::Linear);
    Frames(30);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    Frames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    EXPECT_NEAR(tw.Elapsed(), 0.5f, 1e-4f);
    tw.Play();
    Frames(30);
    EXPECT_FLOAT_EQ(v, 1.f);
}

TEST_F(TweenTest, BadArgumentsAreLoggedAndGiveDeadOrSafeTweens) {
    // A missing target gives a tween handle that is inactive rather than an exception, so callers
    // can go on chaining.
    Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {}).Kill();  // every call on it is harmless
    EXPECT_TRUE(Logged("Move on a missing transform skipped"));
    EXPECT_FALSE(Tweens::Fade(nullptr, 0, 1).IsActive());
    EXPECT_FALSE(Tweens::To(
                     std::function<float()>(), [](float) {}, 1.f, 1.f)
                     .IsActive());
    EXPECT_FALSE(Tweens::DelayedCall(1, nullptr).IsActive());

    Transform* t = Make("t");
    // A NaN or negative duration acts as zero: the tween still runs, and its end value is in place
    // after one frame.
    Tweens::MoveX(t, 5, std::nanf(""));
    Tweens::ScaleY(t, 5, -1);
    EXPECT_TRUE(Logged("MoveX duration nan read as 0"));
    Frames(1);
    EXPECT_EQ(t->position().x, 5.f);
    EXPECT_EQ(t->localScale().y, 5.f);
    // Zero hops are raised to one, so the jump still has an arc.
    Tweens::Jump(t, {0, 0, 0}, 1, 0, 0.1f);
    EXPECT_TRUE(Logged("Jump jumps 0 read as 1"));
}

}  // namespace
