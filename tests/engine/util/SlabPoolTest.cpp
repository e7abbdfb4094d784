// Slab pools: slots side by side on cache lines, freed slots reused, other sizes on the global heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/GameObject.h"
#include "engine/util/SlabPool.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

struct Small : ComponentT<Small> {
    int value = 0;
};
// A component class built on another: a pool of its own.
struct Bigger : ComponentT<Bigger, Small> {
    char payload[300] = {};
};

uintptr_t At(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(SlabPool, SlotsFollowEachOtherOnCacheLinesAndFreedOnesAreReused) {
    SlabPool pool(72);
    EXPECT_EQ(pool.slotSize(), 128u);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    EXPECT_EQ(At(a) % SlabPool::kAlign, 0u);
    EXPECT_EQ(At(b), At(a) + 128);
    EXPECT_EQ(At(c), At(b) + 128);
    pool.Free(b);
    pool.Free(a);
    EXPECT_EQ(pool.Allocate(), a);  // the last freed first
    EXPECT_EQ(pool.Allocate(), b);
    // A size other than the class's (a class derived further without a pool of its own) is
    // served by the global heap, aligned like a slot, and given back there.
    void* odd = detail::PooledNew<Small>(sizeof(Small) + 64);
    EXPECT_EQ(At(odd) % SlabPool::kAlign, 0u);
    static_cast<char*>(odd)[sizeof(Small) + 63] = 1;
    detail::PooledDelete<Small>(odd, sizeof(Small) + 64);
    // Past the first block: every slot handed out is distinct and aligned.
    std::set<void*> seen{a, b, c};
    for (int i = 0; i < 2000; ++i) {
        void* p = pool.Allocate();
        EXPECT_TRUE(seen.insert(p).second);
        EXPECT_EQ(At(p) % SlabPool::kAlign, 0u);
    }
}

class PooledComponentTest : public test::SceneFixture {};

TEST_F(PooledComponentTest, ComponentsOfOneClassSitTogetherAndBiggerOnesApart) {
    GameObject* go = GameObject::Create("holder");
    Small* first = go->AddComponent<Small>();
    Bigger* big = go->AddComponent<Bigger>();  // made between two Smalls: it takes none of their slots
    Small* second = go->AddComponent<Small>();
    EXPECT_EQ(At(second), At(first) + detail::PoolOf<Small>().slotSize());
    EXPECT_EQ(At(big) % SlabPool::kAlign, 0u);
    big->payload[299] = 7;  // the whole object is writable (the sanitized build checks the bounds)
    second->value = 3;
    EXPECT_EQ(big->payload[299], 7);
    // A copy of a template of both kinds gets its own, working components.
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy, nullptr);
    auto smalls = copy->GetComponents<Small>();
    ASSERT_EQ(smalls.size(), 3u);  // Bigger is a Small too
    EXPECT_EQ(smalls[2]->value, 3);
    EXPECT_EQ(copy->GetComponent<Bigger>()->payload[299], 7);
    DestroyImmediate(copy);
    DestroyImmediate(go);
}

}  // namespace
