// Static events: subscribers, removal while raising, destroyed subscribers, fresh engines.
#include <gtest/gtest.h>

#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Exercises static events on a component class, then the seeded random numbers and the pointer
// input. Both events are static members, so the tests share them, and each test relies on a new
// engine beginning with empty handler lists. A handler is added together with an owner, and
// removal or the owner's destruction goes by that owner. Calls are counted in the listener itself,
// or in an int outside it where the listener does not outlive the test.
struct Listener : ComponentT<Listener> {
    static inline Event<int> OnValue;
    static inline Event<> OnPing;
    int sum = 0;
    int pings = 0;
    int* heard = nullptr;  // counts calls outside the listener, readable once it is gone
    void Value(int v) {
        sum += v;
        if (heard) ++*heard;
    }
    void Ping() { ++pings; }
    void PingAndLeave() {
        ++pings;
        // Runs while OnPing is being raised, so the handler list changes during its own walk.
        OnPing.Remove(this, &Listener::PingAndLeave);
    }
};

class EventTest : public test::SceneFixture {};

TEST_F(EventTest, RaisesEveryHandlerAndRemovesOne) {
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    Listener::OnValue.Add(a, &Listener::Value);
    Listener::OnValue.Add(b, &Listener::Value);
    Listener::OnValue.Raise(3);
    Listener::OnValue.Remove(a, &Listener::Value);
    Listener::OnValue.Raise(4);
    EXPECT_EQ(a->sum, 3);
    EXPECT_EQ(b->sum, 7);
}

TEST_F(EventTest, HandlersMayUnsubscribeOrSubscribeWhileRaised) {
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    Listener::OnPing.Add(a, &Listener::PingAndLeave);
    // A null owner ties the handler to no component. It runs on each raise and so adds b once more
    // every time.
    Listener::OnPing.Add(nullptr, [&] { Listener::OnPing.Add(b, &Listener::Ping); });
    Listener::OnPing.Raise();
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 0) << "a handler added while raising waits for the next raise";
    // b is called once, through the entry added by the first raise. The entry this raise adds
    // would be heard only by a third one.
    Listener::OnPing.Raise();
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 1);
}

TEST_F(EventTest, DestroyedSubscriberIsNeverCalled) {
    int heardByGone = 0;
    int heardByKept = 0;
    auto* gone = GameObject::Create("gone")->AddComponent<Listener>();
    auto* kept = GameObject::Create("kept")->AddComponent<Listener>();
    gone->heard = &heardByGone;
    kept->heard = &heardByKept;
    Listener::OnValue.Add(gone, &Listener::Value);
    Listener::OnValue.Add(kept, &Listener::Value);
    Listener::OnValue.Raise(5);
    ASSERT_EQ(heardByGone, 1);

    DestroyImmediate(gone->gameObject());
    Listener::OnValue.Raise(5);  // a call into the freed listener would also be an ASan report
    Frames(1);
    Listener::OnValue.Raise(5);
    EXPECT_EQ(heardByGone, 1);
    // The kept listener hears all three raises, 3 * 5 = 15, so losing its neighbour does not cut
    // the walk short.
    EXPECT_EQ(heardByKept, 3);
    EXPECT_EQ(kept->sum, 15);
}

TEST_F(EventTest, AFreshEngineStartsWithNoListeners) {
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    Listener::OnValue.Add(a, &Listener::Value);
    EXPECT_TRUE(Listener::OnValue.HasListeners());
    // The old engine is gone before the new one is built; a plain assignment would construct the
    // second while the first still lived.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_FALSE(Listener::OnValue.HasListeners());
}

TEST_F(EventTest, OwnerlessHandlersAndRemoveAll) {
    int calls = 0;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    Listener::OnValue.Add(
        a, [&](int) { ++calls; }, &calls);
    Listener::OnValue.Add(a, &Listener::Value);
    Listener::OnValue.Raise(1);
    // Both handlers were added with a as owner, so one call drops the lambda and the method alike
    // and the second raise changes neither count.
    Listener::OnValue.RemoveAll(a);
    Listener::OnValue.Raise(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->sum, 1);
    EXPECT_FALSE(Listener::OnValue.HasListeners());
}

TEST(RandomTest, SameSeedSameNumbersAndRangesHold) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
    Random r(3);
    bool sawMin = false, sawMaxMinusOne = false;
    // The int range excludes its upper end, so only 2, 3 and 4 may appear; 2000 draws are ample to
    // see both 2 and 4. The float range may touch its upper end.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawMin |= v == 2;
        sawMaxMinusOne |= v == 4;
        float f = r.Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range answers its minimum";
}

TEST(InputTest, PressAndReleaseInsideOneFrameIsSeen) {
    Input in;
    in.BeginFrame({false, true, true, {10, 20}, 0});
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
    // Feeding the last sample back in must not repeat the press and release, or one tap would
    // count in two frames.
    in.BeginFrame(in.LastFrame());
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_FALSE(in.GetPointerUp());
}

}  // namespace
