// Liquid volume: the surface height follows the level, the object's placement and its scale.
#include <gtest/gtest.h>

#include "engine/render/LiquidVolume.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

class LiquidVolumeTest : public test::SceneFixture {};

TEST_F(LiquidVolumeTest, SurfaceRisesWithTheLevelWithinTheColumn) {
    auto* cup = GameObject::Create("Cup")->AddComponent<LiquidVolume>();
    cup->transform()->SetPosition({0, 2, 0});
    cup->transform()->SetLocalScale({1, 2, 1});  // the column spans y 1..3
    struct Case {
        float level, surface;
    };
    for (Case c : {Case{0.f, 1.f}, Case{0.75f, 2.5f}, Case{1.f, 3.f}, Case{-0.4f, 1.f}, Case{3.f, 3.f}}) {
        cup->level = c.level;
        EXPECT_FLOAT_EQ(cup->surfaceHeight(), c.surface) << "level " << c.level;
    }
}

}  // namespace
