// Sequences: placement on the timeline, intervals, callbacks in time order, loops and misuse.
#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "engine/tween/TweenTestKit.h"

using namespace suds;

namespace {

// Builds sequences from linear moves and recorded callbacks, steps the engine by frames of 1/60
// second, and compares positions and the order of entries in calls. Appended items go at the end
// of the timeline, joined ones start with the previous item, and inserted ones sit at a given
// time. Contents must be added before the sequence starts, because it then refuses changes. The
// tests also cover loops, completing, killing and nesting.
class SequenceTest : public test::TweenFixture {
protected:
    // Linear easing lets the tests work out positions by simple proportion, and the two recorded
    // names show when the tween started and finished within the sequence.
    Tween MoveX(Transform* t, float to, float dur, const std::string& name) {
        return Tweens::MoveX(t, to, dur)
            .SetEase(Ease::Linear)
            .OnStart(Rec(name + " start"))
            .OnComplete(Rec(name + " done"));
    }
};

TEST_F(SequenceTest, TimelineWithIntervalsJoinsInsertsAndCallbacks) {
    Transform* t = Make("t");
    Transform* u = Make("u");
    Sequence s = Tweens::Sequence();
    // Before the prepend, "out" runs 0 to 1, "early" fires at 0.1, "u" runs 0.25 to 0.75, "half"
    // fires at 1.5 and "back" runs 1.5 to 2.5. The final PrependInterval shifts them all by 0.5,
    // which gives the duration of 3.
    s.Append(MoveX(t, 5, 1, "out"))
        .Join(Tweens::ScaleY(t, 2, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback(Rec("half"))
        .Append(MoveX(t, 0, 1, "back"))
        .Insert(0.25f, MoveX(u, 1, 0.5f, "u"))
        .InsertCallback(0.1f, Rec("early"))
        .PrependInterval(0.5f);
    s.OnComplete(Rec("seq done"));
    EXPECT_FLOAT_EQ(s.Duration(), 3.f);

    Frames(30);  // 0.5: the end of the prepended interval
    EXPECT_NEAR(t->position().x, 0.f, 1e-5f);
    Frames(30);  // 1.0: half way out, scale done, u half way
    EXPECT_NEAR(t->position().x, 2.5f, 1e-3f);
    EXPECT_EQ(t->localScale().y, 2.f);
    EXPECT_NEAR(u->position().x, 0.5f, 1e-3f);
    Frames(45);  // 1.75: in the interval, out is done
    EXPECT_EQ(t->position().x, 5.f);
    Frames(30);  // 2.25: coming back from 5, where "back" read its start
    EXPECT_NEAR(t->position().x, 3.75f, 1e-3f);
    Frames(45);
    EXPECT_EQ(t->position().x, 0.f);
    EXPECT_FALSE(s.IsActive());
    // The prepended interval moved the callbacks too: "early" now comes after "out" has started.
    const std::vector<std::string> want = {"out start", "early",      "u start",   "u done",  "out done",
                                           "half",      "back start", "back done", "seq done"};
    EXPECT_EQ(calls, want);
}

TEST_F(SequenceTest, OneLongFrameStillRunsEverythingInTimeOrder) {
    Transform* t = Make("t");
    Sequence s = Tweens::Sequence();
    // The items are added out of time order to show that time decides, not insertion.
    // AppendCallback lands at 2, the end of the longest item.
    s.InsertCallback(1.5f, Rec("cb 1.5"))
        .Insert(0, MoveX(t, 5, 2, "a"))
        .InsertCallback(0.5f, Rec("cb 0.5"))
        .Insert(1, MoveX(t, 1, 0.25f, "b"))
        .AppendCallback(Rec("cb end"));
    engine->Step(0.f);  // the frame it was created in
    // One step of 10 seconds covers the whole 2-second timeline. "a" ends after "b", so its value
    // of 5 is the one left on x.
    engine->Step(10.f);
    const std::vector<std::string> want = {"a start", "cb 0.5", "b start", "b done",
                                           "cb 1.5",  "a done", "cb end"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(t->position().x, 5.f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndYoyoLoopsPlayBackwards) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        calls.clear();
        Transform* t = Make("t");
        Sequence s = Tweens::Sequence();
        s.Append(Tweens::MoveX(t, 4, 0.5f).SetEase(Ease::Linear))
            .AppendCallback(Rec("mid"))
            .Append(Tweens::MoveY(t, 2, 0.5f).SetEase(Ease::Linear));
        s.SetLoops(2, type);
        // 75 frames are 1.25 seconds and one loop lasts 1. Restart is 0.25 into the x move again,
        // with y rewound to 0. Yoyo runs backwards from the end, so x is still 4 and y is half way
        // down from 2.
        Frames(75);  // a quarter into the second loop
        if (type == LoopType::Restart) {
            EXPECT_NEAR(t->position().x, 2.f, 1e-3f);
            EXPECT_NEAR(t->position().y, 0.f, 1e-3f);
        } else {
            EXPECT_NEAR(t->position().x, 4.f, 1e-3f);
            EXPECT_NEAR(t->position().y, 1.f, 1e-3f);
        }
        Frames(45);
        EXPECT_FALSE(s.IsActive());
        // Two yoyo loops go out and back, so they finish where they began, while restart finishes
        // at the end values.
        const Vec3 end = type == LoopType::Restart ? Vec3(4, 2, 0) : Vec3(0, 0, 0);
        EXPECT_EQ(t->position(), end);
        // The callback fires once per loop, also when the loop plays backwards.
        EXPECT_EQ(calls, (std::vector<std::string>{"mid", "mid"}));
    }
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensAndCompletingRunsTheRest) {
    Transform* t = Make("t");
    Sequence s = Tweens::Sequence();
    s.Append(MoveX(t, 5, 1, "a")).AppendCallback(Rec("cb")).Append(MoveX(t, 0, 1, "b"));
    Frames(30);
    // The sequence and its two tweens count as three; the callback is not a tween.
    EXPECT_EQ(Tweens::Count(), 3);
    // At 0.5 "a" is half way, so completing first finishes it and then runs the remaining items in
    // timeline order, including the start callback of "b".
    s.Complete();
    EXPECT_EQ(t->position().x, 0.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a start", "a done", "cb", "b start", "b done"}));
    EXPECT_EQ(Tweens::Count(), 0);

    calls.clear();
    Sequence k = Tweens::Sequence();
    k.Append(MoveX(t, 5, 1, "c").OnKill(Rec("c killed")));
    Frames(30);
    // Unlike Complete(), Kill() runs the kill callback of the inner tween but not its completion.
    k.Kill();
    EXPECT_EQ(calls, (std::vector<std::string>{"c start", "c killed"}));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(SequenceTest, ATweenKilledInsideASequenceIsSkipped) {
    Transform* t = Make("t");
    Transform* u = Make("u");
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::MoveX(t, 5, 1)).Join(Tweens::MoveX(u, 5, 1)).AppendCallback(Rec("end"));
    Frames(30);
    // Killing by target takes out one tween and leaves the sequence running.
    EXPECT_EQ(Tweens::Kill(t), 1);
    const float tx = t->position().x;
    // The other joined tween loses its target, so neither has anything left to move. The timeline
    // keeps its length and still reaches "end".
    DestroyImmediate(u->gameObject());
    RunFor(1.f);
    EXPECT_EQ(t->position().x, tx);
    EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, MisuseIsLoggedAndLeavesTheSequenceAlone) {
    Transform* t = Make("t");
    Tween running = Tweens::MoveX(t, 1, 1);
    // One frame is enough to count as started, which is why the append below is refused.
    Frames(1);
    Sequence s = Tweens::Sequence();
    s.Append(running);
    EXPECT_TRUE(Logged("a tween that has started or sits in a sequence cannot join another one"));
    s.Append(Tween());
    EXPECT_TRUE(Logged("a dead tween cannot join a sequence"));
    s.Append(s);
    EXPECT_TRUE(Logged("a sequence cannot contain itself"));
    Tween endless = Tweens::MoveY(t, 1, 1).SetLoops(-1);
    s.Append(endless);
    EXPECT_TRUE(Logged("an endless tween plays once inside a sequence"));
    // The rejected items added nothing, and the endless tween counts as a single play of 1 second.
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    // A tween inside a sequence no longer takes a delay, so the duration stays at 1.
    endless.SetDelay(2);
    EXPECT_TRUE(Logged("SetDelay ignored"));
    // This frame starts the sequence and locks its contents.
    Frames(1);
    s.AppendInterval(1);
    EXPECT_TRUE(Logged("a sequence cannot change once it has started"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    Transform* t = Make("t");
    Sequence inner = Tweens::Sequence();
    // The inner sequence lasts 0.5 and takes that much of the outer timeline, as a tween would.
    inner.Append(Tweens::MoveX(t, 2, 0.5f).SetEase(Ease::Linear)).AppendCallback(Rec("inner end"));
    Sequence outer = Tweens::Sequence();
    outer.AppendCallback(Rec("outer start"))
        .Append(inner)
        .Append(Tweens::MoveX(t, 0, 0.5f).SetEase(Ease::Linear));
    outer.OnComplete(Rec("outer end"));
    // 0.25 seconds is half way through the inner move from 0 to 2. The outer move back then starts
    // from the 2 it leaves behind.
    Frames(15);
    EXPECT_NEAR(t->position().x, 1.f, 1e-3f);
    RunFor(1.f);
    EXPECT_EQ(t->position().x, 0.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer start", "inner end", "outer end"}));
}

}  // namespace
