// Tween owners and scene loads: tweens die with what they work for, and a load ends those that belong to
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/tween/TweenTestKit.h"

using namespace suds;

namespace {

// Checks when tweens end because of what they belong to: an owner or linked object that is
// destroyed, or a scene load. Both end a tween quietly, without its complete or kill callback,
// since those may capture things that are gone. The tests record callbacks in calls, so an empty
// list after the event is the evidence for a quiet end. This component supplies a float for tweens
// to write through a captured pointer.
struct Gauge : ComponentT<Gauge> {
    float value = 0;
};

class TweenOwnerTest : public test::TweenFixture {
protected:
    // The setter and getter hold just a pointer, so the tween has no target or owner unless the
    // caller adds one. The float must outlive the tween.
    Tween Value(float* v) {
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f);
    }
};

TEST_F(TweenOwnerTest, AnOwnedTweenDiesQuietlyWithItsOwner) {
    enum How { ComponentGoes, ObjectGoes, LinkedObjectGoes };
    for (How how : {ComponentGoes, ObjectGoes, LinkedObjectGoes}) {
        SCOPED_TRACE(how);
        calls.clear();
        GameObject* g = GameObject::Create("owner");
        Gauge* gauge = g->AddComponent<Gauge>();
        // Both capture the component itself: running them after it is gone would touch freed memory.
        Tween value =
            Tweens::To([gauge] { return gauge->value; }, [gauge](float x) { gauge->value = x; }, 10.f, 1.f);
        Tween call = Tweens::DelayedCall(0.5f, [gauge] { gauge->value = -1; });
        for (Tween* t : {&value, &call}) {
            // The link names the object, while the owner is the component. With ObjectGoes the
            // component dies as part of its object, and that has to end the tweens too.
            if (how == LinkedObjectGoes)
                t->SetLink(g);
            else
                t->SetOwner(gauge);
            t->OnUpdate(Rec("update")).OnComplete(Rec("complete")).OnKill(Rec("kill"));
        }
        // Three frames are 0.05 seconds, well before the delayed call is due, so both tweens are
        // alive and update three times each.
        Frames(3);
        EXPECT_GT(gauge->value, 0.f);  // a living owner changes nothing
        EXPECT_EQ(calls.size(), 6u);   // three frames of updates each
        calls.clear();
        if (how == ComponentGoes)
            DestroyImmediate(gauge);
        else
            DestroyImmediate(g);
        // One second passes the due time of the call and the end of the value tween, so either
        // would have run by now if still alive.
        Frames(60);
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(value.IsActive());
        EXPECT_FALSE(call.IsActive());
        EXPECT_EQ(Tweens::Count(), 0);
    }
}

TEST_F(TweenOwnerTest, ASceneLoadQuietlyEndsTweensThatBelongToNothingInTheNewScene) {
    GameObject* keeper = GameObject::Create("keeper");
    // The keeper outlives the load, and tweens owned by it or moving its transform do as well.
    DontDestroyOnLoad(keeper);
    GameObject* local = GameObject::Create("local");
    float v = 0;
    // The address of this int serves as a target key. Such a target counts as something the tween
    // belongs to, so the load leaves it alone.
    int key = 0;
    struct Case {
        const char* what;
        Tween tween;
        bool survives;
    };
    std::vector<Case> cases = {
        {"value tween", Value(&v), false},
        {"delayed call", Tweens::DelayedCall(1, Rec("call")), false},
        {"sequence", Tweens::Sequence().AppendInterval(1), false},
        {"owned by the old scene", Value(&v).SetOwner(local), false},
        {"on an old scene transform", Tweens::MoveX(local->transform(), 1, 1), false},
        {"owned by a survivor", Value(&v).SetOwner(keeper), true},
        {"on a survivor's transform", Tweens::MoveX(keeper->transform(), 1, 1), true},
        {"keyed by hand", Value(&v).SetTarget(&key), true},
        {"kept on purpose", Tweens::DelayedCall(1, Rec("kept call")).SetKeepOnSceneLoad(), true},
    };
    for (Case& c : cases) c.tween.OnKill(Rec(std::string("ended: ") + c.what));
    Frames(2);
    Tween built;
    // This tween has no owner, like the first case, which was ended. What spares it is being
    // created during the build of the new scene.
    LoadScene("next", [&](Scene&) { built = Value(&v); });
    for (const Case& c : cases) EXPECT_EQ(c.tween.IsActive(), c.survives) << c.what;
    EXPECT_TRUE(built.IsActive()) << "made while the new scene was built";
    EXPECT_TRUE(calls.empty());  // quietly: callbacks may hold what the old scene had
    RunFor(1.1f);                // the survivors run to their end as before
    EXPECT_EQ(calls,
              (std::vector<std::string>{"ended: owned by a survivor", "ended: on a survivor's transform",
                                        "ended: keyed by hand", "kept call", "ended: kept on purpose"}));
}

TEST_F(TweenOwnerTest, ADelayedCallThatLoadsTheSceneEndsItselfSafely) {
    engine->scenes.Register("next", [](Scene&) {});
    // The load ends the very tween whose callback is running. The assignment to loaded happens
    // after the load returns, so the callback and its captures must stay alive until then.
    bool loaded = false;
    Tween call = Tweens::DelayedCall(0.1f, [&] { loaded = engine->LoadSceneNow("next"); })
                     .OnComplete(Rec("complete"))
                     .OnKill(Rec("kill"));
    RunFor(0.2f);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(call.IsActive());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tweens::Count(), 0);
}

}  // namespace
