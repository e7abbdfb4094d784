// Tween lifetimes: kills by target, destroyed targets, dead handles and callbacks that change the tween list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTestKit.h"

using namespace suds;

namespace {

class TweenLifetimeTest : public test::TweenFixture {};

TEST_F(TweenLifetimeTest, KillByTargetWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        calls.clear();
        Transform* a = Make("a");
        Transform* b = Make("b");
        Tweens::MoveX(a, 10, 1).OnComplete(Rec("a.move done")).OnKill(Rec("a.move killed"));
        Tweens::Scale(a, 3.f, 1).OnComplete(Rec("a.scale done"));
        Tween other = Tweens::MoveX(b, 10, 1);
        Frames(30);
        const float partial = a->position().x;
        EXPECT_EQ(Tweens::Kill(a, complete), 2);
        EXPECT_FALSE(Tweens::IsTweening(a));
        EXPECT_TRUE(other.IsActive());
        if (complete) {
            EXPECT_EQ(a->position().x, 10.f);
            EXPECT_EQ(a->localScale(), Vec3(3));
            EXPECT_EQ(calls, (std::vector<std::string>{"a.move done", "a.move killed", "a.scale done"}));
        } else {
            EXPECT_EQ(a->position().x, partial);
            EXPECT_EQ(calls, (std::vector<std::string>{"a.move killed"}));
        }
        Frames(1);
        EXPECT_EQ(a->position().x, complete ? 10.f : partial);  // nothing moves it any more
        Tweens::KillAll();
    }
}

TEST_F(TweenLifetimeTest, TargetsSetByHandKeyTheKillAndGuardTheTween) {
    float v = 0;
    int key = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetTarget(&key);
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(&key));
    EXPECT_EQ(Tweens::Kill(&key), 1);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);  // target-less tweens are not a target
    EXPECT_EQ(Tweens::Count(), 1);

    // An Object target also ends the tween when it is destroyed.
    GameObject* owner = GameObject::Create("owner");
    bool touched = false;
    Tweens::To([&] { return v; }, [&](float) { touched = true; }, 1.f, 1.f).SetTarget(owner);
    DestroyImmediate(owner);
    Frames(1);
    EXPECT_FALSE(touched);
}

TEST_F(TweenLifetimeTest, DestroyedTargetsEndTheirTweensQuietly) {
    Transform* moved = Make("moved");
    Transform* linkedTo = Make("link");
    auto mat = std::make_shared<Material>("m");
    for (Tween tw :
         {Tweens::MoveX(moved, 10, 1), Tweens::Jump(moved, {1, 1, 1}, 1, 1, 1), Tweens::Fade(mat, 0, 1),
          Tweens::DelayedCall(0.5f, Rec("call")).SetLink(linkedTo->gameObject())}) {
        tw.OnUpdate(Rec("update")).OnComplete(Rec("complete")).OnKill(Rec("kill"));
    }
    Frames(5);
    calls.clear();
    Destroy(moved->gameObject());  // takes effect at the end of the frame
    DestroyImmediate(linkedTo->gameObject());
    mat.reset();
    Frames(1);
    Frames(60);
    EXPECT_EQ(Tweens::Count(), 0);
    // One update of the move and the jump in the frame the object is still alive; nothing after.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "update"}));
}

TEST_F(TweenLifetimeTest, DeadHandlesAreHarmless) {
    float v = 0;
    Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.1f);
    Tween copy = tw;
    RunFor(0.2f);
    EXPECT_FALSE(copy.IsActive());
    // The slot is reused by the next tween; the old handle must not reach it.
    Tween next = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 5.f, 1.f);
    copy.Kill();
    copy.Complete();
    copy.SetTimeScale(100);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(copy.Elapsed(), 0.f);
    Frames(1);
    EXPECT_LT(v, 2.f);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenLifetimeTest, CompleteStartsAnUnstartedTweenAndRunsItsCallbacksOnce) {
    Transform* t = Make("t", {1, 0, 0});
    Tween tw = Tweens::MoveX(t, 5, 1)
                   .SetDelay(3)
                   .SetRelative()
                   .OnStart(Rec("start"))
                   .OnComplete(Rec("complete"))
                   .OnKill(Rec("kill"));
    tw.Complete();
    tw.Complete();
    EXPECT_EQ(t->position().x, 6.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    Frames(1);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenLifetimeTest, CallbacksMayKillAndCreateTweensWhileTheyRun) {
    float a = 0, b = 0, c = 0;
    Tween tb;
    // a kills itself on its second update and kills b, which comes later in the list.
    int aUpdates = 0;
    Tween ta = Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.f, 1.f);
    ta.OnUpdate([&] {
        if (++aUpdates == 2) {
            ta.Kill();
            tb.Kill();
        }
    });
    tb = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.f, 1.f);
    // A delayed call that kills everything, itself included, and starts a new tween.
    Tweens::DelayedCall(0.1f, [&] {
        Tweens::KillAll();
        Tweens::To([&] { return c; }, [&](float x) { c = x; }, 60.f, 1.f).SetEase(Ease::Linear);
    });
    Frames(1);
    const float bAfterOne = b;
    Frames(1);
    EXPECT_EQ(aUpdates, 2);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(b, bAfterOne);  // killed before its turn in that frame
    Frames(4);                // the delayed call fires in the sixth frame
    EXPECT_EQ(Tweens::Count(), 1);
    EXPECT_EQ(c, 0.f);
    Frames(1);
    EXPECT_NEAR(c, 1.f, 1e-4f);
}

TEST_F(TweenLifetimeTest, ACallbackMayReplaceItselfAndCompleteOthers) {
    Transform* t = Make("t");
    int first = 0, second = 0;
    Tween tw = Tweens::MoveX(t, 1, 1);
    tw.OnUpdate([&] {
        ++first;
        tw.OnUpdate([&] { ++second; });
        Tweens::Kill(t, true);  // completes tw itself from inside its own update
    });
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(t->position().x, 1.f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenLifetimeTest, ClearingFromACallbackIsSafe) {
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).OnUpdate([&] {
        engine->tweens().Clear();
    });
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    Frames(2);
    EXPECT_EQ(Tweens::Count(), 0);

    // Outside the frame too: the callback that clears is still running when everything goes.
    bool after = false;
    Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
                   .OnComplete([&, big = std::string(64, 'x')] {
                       engine->tweens().Clear();
                       after = !big.empty();
                   });
    tw.Complete();
    EXPECT_TRUE(after);
    EXPECT_EQ(Tweens::Count(), 0);
    Frames(1);
}

}  // namespace

// Tweens end in another order than they were made: each one lets go of its callbacks (and what they
// hold) at the end of the frame it ends in, wherever it sits among the live ones.
TEST_F(TweenLifetimeTest, EndedTweensLetGoOfTheirCallbacksInAnyOrder) {
    const float durations[] = {3.f, 0.5f, 1.5f, 1.f, 2.f};
    std::vector<std::weak_ptr<int>> held;
    for (float d : durations) {
        auto token = std::make_shared<int>(0);
        held.push_back(token);
        Tweens::MoveX(Make("t"), 1, d).OnComplete([token] { ++*token; });
    }
    auto released = [&] {
        std::vector<bool> out;
        for (const auto& w : held) out.push_back(w.expired());
        return out;
    };
    Frames(75);  // 1.25 s
    EXPECT_EQ(released(), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(Tweens::Count(), 3);
    Frames(75);  // 2.5 s
    EXPECT_EQ(released(), (std::vector<bool>{false, true, true, true, true}));
    Frames(40);
    EXPECT_EQ(released(), (std::vector<bool>(5, true)));
    EXPECT_EQ(Tweens::Count(), 0);
}
