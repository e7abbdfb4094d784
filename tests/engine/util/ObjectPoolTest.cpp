// Object pool: reuse, counts, the double-return check, the maximum size and objects destroyed from outside.
#include <gtest/gtest.h>

#include "engine/util/ObjectPool.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Checks how an ObjectPool hands out, takes back and discards GameObjects. MakePool wires the
// pool's callbacks to counters in the fixture, so a test can tell a reuse from a creation by
// reading them beside the pool's own counts. The callbacks keep a pointer to the fixture, so a
// pool must not outlive its test.
class ObjectPoolTest : public test::SceneFixture {
protected:
    std::unique_ptr<ObjectPool<GameObject>> MakePool(int maxSize) {
        ObjectPool<GameObject>::Settings s;
        s.maxSize = maxSize;
        return std::make_unique<ObjectPool<GameObject>>(
            [this] {
                ++created;
                return GameObject::Create("Blob");
            },
            [this](GameObject* g) {
                ++taken;
                g->SetActive(true);
            },
            [](GameObject* g) { g->SetActive(false); },
            [this](GameObject* g) {
                ++destroyed;
                DestroyImmediate(g);
            },
            s);
    }
    int created = 0, taken = 0, destroyed = 0;
};

TEST_F(ObjectPoolTest, ReturnedObjectsAreReusedAndCounted) {
    auto pool = MakePool(10);
    GameObject* a = pool->Take();
    GameObject* b = pool->Take();
    EXPECT_EQ(pool->CountActive(), 2);
    pool->Return(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_EQ(pool->Take(), a) << "reused, not created";
    EXPECT_EQ(created, 2);
    // The take callback runs for a reused object as well, which is what switches it active again.
    EXPECT_EQ(taken, 3);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool->CountAll(), 2);
    (void)b;
}

TEST_F(ObjectPoolTest, DoubleReturnIsLoggedAndIgnored) {
    auto pool = MakePool(10);
    GameObject* a = pool->Take();
    pool->Return(a);
    pool->Return(a);
    EXPECT_TRUE(Logged("already in the pool"));
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_EQ(pool->Take(), a);
    EXPECT_NE(pool->Take(), a) << "it was not queued twice";
    pool->Return(nullptr);
    EXPECT_TRUE(Logged("null object"));
}

TEST_F(ObjectPoolTest, ReturnsBeyondTheMaximumGoToTheDestroyCallback) {
    auto pool = MakePool(2);
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool->Take());
    for (GameObject* g : out) pool->Return(g);
    EXPECT_EQ(pool->CountInactive(), 2);
    // With room for two, the first two returns stay idle and the third and fourth are destroyed.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(pool->CountAll(), 2);
    EXPECT_FALSE(out[3]->IsAlive());

    pool->Clear();
    // Clear sends the two idle objects through the same callback: 2 + 2 = 4.
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(pool->CountAll(), 0);
}

TEST_F(ObjectPoolTest, IdleObjectDestroyedFromOutsideIsNeverHandedOut) {
    auto pool = MakePool(10);
    GameObject* a = pool->Take();
    pool->Return(a);
    DestroyImmediate(a);
    EXPECT_EQ(pool->CountInactive(), 0);
    GameObject* b = pool->Take();
    EXPECT_TRUE(b->IsAlive());
    // The dead object is replaced by a new one and has also left the total, so CountAll is 1 and
    // not 2.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(pool->CountAll(), 1);
}

}  // namespace
