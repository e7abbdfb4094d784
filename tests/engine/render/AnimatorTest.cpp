// Animator: marks fire once per pass even across big steps, dead owners are skipped, rules switch clips.
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Target for clip marks. Each instance keeps its own count, which lets a test tell whose component
// a mark really called.
struct Counter : ComponentT<Counter> {
    int hits = 0;
    void Hit() { ++hits; }
};

class AnimatorTest : public test::SceneFixture {
protected:
    void SetUp() override {
        obj = GameObject::Create("Anim");
        anim = obj->AddComponent<Animator>();
        counter = obj->AddComponent<Counter>();
    }
    // Returns the clip by value so that a test can chain AddMark calls onto it before handing it
    // to AddClip.
    AnimationClip Clip(const std::string& name, float length, bool loop) {
        AnimationClip c;
        c.name = name;
        c.length = length;
        c.loop = loop;
        return c;
    }
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
    Counter* counter = nullptr;
};

TEST_F(AnimatorTest, MarksFireOncePerPassWhateverTheStepSize) {
    struct Case {
        float step;
        int steps;
        int expected;  // passes fully or partly covered that reach 0.5 s
    };
    // The totals are 2.75, 0.7, 2.6 and 3 seconds, and the mark is due at 0.5, 1.5 and 2.5. Steps
    // of 0.125 land exactly on those times, so a mark must not fire both at the end of one step
    // and at the start of the next.
    for (Case c : {Case{0.125f, 22, 3}, Case{0.7f, 1, 1}, Case{2.6f, 1, 3}, Case{1.0f, 3, 3}}) {
        anim->AddClip(Clip("Loop", 1.f, true).AddMark(0.5f, counter, &Counter::Hit));
        // Each case has to begin at clip time 0. Left at 0.75 by the first case, the single 0.7
        // step would end at 0.45 of the next pass and miss the mark.
        anim->Play("Loop");
        counter->hits = 0;
        for (int i = 0; i < c.steps; ++i) anim->Advance(c.step);
        EXPECT_EQ(counter->hits, c.expected) << "step " << c.step << " x " << c.steps;
    }
}

// The knife holds its cut by writing 0 to "speed" and resumes with 1; other values scale playback.
TEST_F(AnimatorTest, TheSpeedParameterScalesPlaybackInTheFrameUpdate) {
    struct Case {
        const char* what;
        void (*set)(Animator&);
        float expectedSeconds;  // clip time after 30 frames of 1/60 s
    };
    // Thirty frames last 0.5 s, so an unset parameter acts as 1. The parameter and the animator's
    // own speed multiply: 2 * 0.5 gives normal pace again.
    const Case cases[] = {
        {"unset", [](Animator&) {}, 0.5f},
        {"held", [](Animator& a) { a.SetFloat("speed", 0.f); }, 0.f},
        {"double", [](Animator& a) { a.SetFloat("speed", 2.f); }, 1.f},
        {"negative reads as 0", [](Animator& a) { a.SetFloat("speed", -1.f); }, 0.f},
        {"times the animator's own speed",
         [](Animator& a) {
             a.SetFloat("speed", 2.f);
             a.speed = 0.5f;
         },
         0.5f},
        {"switched off",
         [](Animator& a) {
             // With no parameter name to look up, the 0 stored under "speed" no longer holds the
             // clip.
             a.speedParameter.clear();
             a.SetFloat("speed", 0.f);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("Knife");
        auto* a = o->AddComponent<Animator>();
        // The length of 10 s keeps clipTime well short of the end, where a clip that does not loop
        // would stop. Play is not called: the frame update starts the clip by itself.
        a->AddClip(Clip("Cut", 10.f, false));
        c.set(*a);
        Frames(30);
        EXPECT_NEAR(a->clipTime(), c.expectedSeconds, 1e-3f) << c.what;
    }

    // Held mid-clip, then resumed: the clip carries on from where it stood.
    auto* a = GameObject::Create("Knife")->AddComponent<Animator>();
    a->AddClip(Clip("Cut", 10.f, false));
    Frames(30);
    a->SetFloat("speed", 0.f);
    // Half a second passes while held and must not count, neither now nor as a catch-up jump after
    // resuming: the final time is 0.5 + 0.5, not 1.5.
    Frames(30);
    EXPECT_NEAR(a->clipTime(), 0.5f, 1e-3f);
    a->SetFloat("speed", 1.f);
    Frames(30);
    EXPECT_NEAR(a->clipTime(), 1.f, 1e-3f);
}

TEST_F(AnimatorTest, ClipThatDoesNotLoopFiresItsEndMarkOnceAndHolds) {
    float lastPose = -1;
    AnimationClip c = Clip("Once", 1.f, false).AddMark(1.f, counter, &Counter::Hit);
    // The pose callback records the time it was last given. It writes to a local by reference, so
    // the clip must not be advanced after this test returns.
    c.pose = [&](Transform*, float t) { lastPose = t; };
    anim->AddClip(c);
    anim->Play("Once");
    anim->Advance(0.6f);
    EXPECT_FLOAT_EQ(lastPose, 0.6f);
    // From 0.6 this step would reach 5.6. The time is held at 1 instead, the end mark fires once,
    // and the further advance must not fire it again.
    anim->Advance(5.f);
    anim->Advance(1.f);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);
    EXPECT_FLOAT_EQ(lastPose, 1.f);
}

TEST_F(AnimatorTest, MarkOfADestroyedOwnerIsSkipped) {
    auto* other = GameObject::Create("Other")->AddComponent<Counter>();
    anim->AddClip(
        Clip("Loop", 1.f, true).AddMark(0.2f, other, &Counter::Hit).AddMark(0.4f, counter, &Counter::Hit));
    anim->Play("Loop");
    DestroyImmediate(other->gameObject());
    // One step crosses both marks, at 0.2 and 0.4. The dead owner's mark comes first, so skipping
    // it must not cut the rest of the pass short.
    anim->Advance(0.5f);
    EXPECT_EQ(counter->hits, 1) << "the live owner still gets its mark";
}

TEST_F(AnimatorTest, MarkThatSwitchesClipEndsThePass) {
    int later = 0;
    anim->AddClip(Clip("Idle", 1.f, true));
    anim->AddClip(Clip("Run", 1.f, true)
                      .AddMark(0.1f, OwnedCallback<>([&] { anim->Play("Idle"); }))
                      .AddMark(0.2f, OwnedCallback<>([&] { ++later; })));
    anim->Play("Run");
    // The step covers the marks at 0.1 and 0.2, but the first calls Play from inside Advance. The
    // remaining marks belong to a clip that is no longer current and must be dropped.
    anim->Advance(0.5f);
    EXPECT_EQ(anim->currentClip(), "Idle");
    EXPECT_EQ(later, 0);
}

TEST_F(AnimatorTest, BoolTriggerAndExitRulesSwitchClips) {
    anim->AddClip(Clip("Idle", 1.f, true));
    anim->AddClip(Clip("Run", 1.f, true));
    anim->AddClip(Clip("Jump", 0.5f, false));
    // The order of these calls matters, because rules are tried in the order they were added and
    // one Advance makes at most one switch here.
    anim->AddTransition("", "Run", true, "Run");
    anim->AddTransition("Run", "Run", false, "Idle");
    anim->AddTriggerTransition("", "Jump", "Jump");
    anim->AddExitTransition("Jump", "Idle");
    anim->Play("Idle");

    anim->SetBool("Run", true);
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentClip(), "Run");
    anim->SetBool("Run", false);
    anim->SetTrigger("Jump");
    // Both the bool rule and the trigger rule could apply now. The bool rule wins, and the trigger
    // stays set until the next Advance uses it.
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentClip(), "Idle") << "rules run in order: the bool rule goes first";
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentClip(), "Jump");
    EXPECT_FALSE(anim->GetTrigger("Jump")) << "the trigger was used up";
    anim->Advance(0.6f);
    // The step before ran Jump past its 0.5 s end. This tiny extra advance allows the exit rule to
    // be applied on the call after the clip finishes.
    anim->Advance(0.01f);
    EXPECT_EQ(anim->currentClip(), "Idle");

    // An unknown name leaves the current clip in place and logs the problem.
    anim->Play("Missing");
    EXPECT_EQ(anim->currentClip(), "Idle");
    EXPECT_TRUE(Logged("no clip named \"Missing\""));
}

TEST_F(AnimatorTest, CopiedAnimatorCallsTheCopysOwnComponent) {
    GameObject* holder = GameObject::Create("Templates");
    // The inactive holder keeps the template from playing, so its own counter has no reason to
    // move.
    holder->SetActive(false);
    GameObject* tmpl = GameObject::Create("Thing", holder->transform());
    auto* a = tmpl->AddComponent<Animator>();
    auto* c = tmpl->AddComponent<Counter>();
    a->AddClip(Clip("Loop", 1.f, true).AddMark(0.5f, c, &Counter::Hit));
    a->defaultClip = "Loop";

    GameObject* copy = Instantiate(tmpl);
    // Forty frames are about 0.67 s: past the mark at 0.5 once, and short of the next pass. If the
    // copied mark still pointed at the template's component, the hit would be counted there.
    Frames(40);
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(c->hits, 0);
}

}  // namespace
