// The tween target index: a flat table checked against a map, and kills by target checked against a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/tween/TargetIndex.h"
#include "engine/tween/TweenTestKit.h"

using namespace suds;

namespace {

// Keys a few apart, as neighbouring objects are, so that probe runs wrap and collide.
const void* Key(int i) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1000 + 48 * i));
}

TEST(TargetIndexTest, AgreesWithAMapThroughInsertsErasesAndGrowth) {
    std::mt19937 rng(11);
    TargetIndex index;
    std::unordered_map<const void*, uint32_t> model;
    for (int step = 0; step < 20000; ++step) {
        const void* k = Key(static_cast<int>(rng() % 300));
        if (rng() % 3 == 0) {
            index.Erase(k);
            model.erase(k);
        } else {
            const uint32_t slot = rng() % 1000;
            index.Set(k, slot);
            model[k] = slot;
        }
        if (step % 97 == 0) {
            ASSERT_EQ(index.size(), model.size()) << "step " << step;
            for (int i = 0; i < 300; ++i) {
                auto it = model.find(Key(i));
                ASSERT_EQ(index.Find(Key(i)), it == model.end() ? TargetIndex::kNone : it->second)
                    << "key " << i << " at step " << step;
            }
        }
    }
    index.Erase(Key(5000));  // absent: nothing happens
    EXPECT_EQ(index.size(), model.size());
}

class TweenTargetIndexTest : public test::TweenFixture {};

// Creating, retargeting, finishing and killing in a random order; after every step Kill and
// IsTweening must agree with a plain list of which tween has which target.
TEST_F(TweenTargetIndexTest, KillAndIsTweeningAgreeWithAModel) {
    std::mt19937 rng(5);
    std::array<int, 12> keys{};
    struct Live {
        Tween tween;
        int key;
    };
    std::vector<Live> live;
    float sink = 0;
    auto expected = [&](int k) {
        return static_cast<int>(
            std::count_if(live.begin(), live.end(), [k](const Live& l) { return l.key == k; }));
    };
    for (int step = 0; step < 600; ++step) {
        const int k = static_cast<int>(rng() % keys.size());
        switch (rng() % 5) {
            case 0:
            case 1: {
                const float duration = float(rng() % 3) * 0.05f;  // 0: ends on its first frame
                live.push_back({Tweens::To([&] { return sink; }, [&](float x) { sink = x; }, 1.f, duration)
                                    .SetTarget(&keys[k]),
                                k});
                break;
            }
            case 2:
                if (!live.empty()) {
                    Live& l = live[rng() % live.size()];
                    l.tween.SetTarget(&keys[k]);
                    l.key = k;
                }
                break;
            case 3:
                ASSERT_EQ(Tweens::Kill(&keys[k]), expected(k)) << "step " << step;
                break;
            default:
                Frames(1);
        }
        std::erase_if(live, [](const Live& l) { return !l.tween.IsActive(); });
        for (int j = 0; j < static_cast<int>(keys.size()); ++j)
            ASSERT_EQ(Tweens::IsTweening(&keys[j]), expected(j) > 0) << "key " << j << " at step " << step;
    }
}

}  // namespace
