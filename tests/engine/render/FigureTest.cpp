// Limb poses: hanging at rest, swinging through the run cycle, thrown forward while staggering.
#include <gtest/gtest.h>

#include "engine/render/Figure.h"
#include "engine/render/MeshRenderer.h"

using namespace suds;

namespace {

// Where the far end of the limb (its foot or hand) is, in the figure's frame.
Vec3 End(const FigureLimb& limb, float cycle, float stride, float stagger) {
    return Vec3(LimbPose(limb, cycle, stride, stagger) * Vec4(0, -0.5f, 0, 1));
}

TEST(FigureTest, ALimbHangsFromItsJointSwingsWithTheCycleAndIsThrownForwardInAStagger) {
    FigureLimb leg{PrimitiveMesh::Capsule, Color::White(), {0.2f, 1, 0}, {0.2f, 0.8f, 0.2f}, 30.f, 0.f, 60.f};
    // At rest: straight down from the hip, at the limb's own size.
    const Mat4 rest = LimbPose(leg, 90, 0, 0);
    EXPECT_NEAR(glm::distance(Vec3(rest[3]), Vec3(0.2f, 0.6f, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(Vec3(rest[1])), 0.8f, 1e-5f);
    EXPECT_NEAR(glm::distance(End(leg, 90, 0, 0), Vec3(0.2f, 0.2f, 0)), 0.f, 1e-5f);
    // Running: back at a quarter of the cycle, forward at three quarters, by the swing's angle.
    const Vec3 back = End(leg, 90, 1, 0), ahead = End(leg, 270, 1, 0);
    EXPECT_NEAR(back.z, -0.8f * std::sin(glm::radians(30.f)), 1e-4f);
    EXPECT_NEAR(ahead.z, 0.8f * std::sin(glm::radians(30.f)), 1e-4f);
    // The other side runs half a cycle behind.
    FigureLimb other = leg;
    other.phase = 180;
    EXPECT_NEAR(End(other, 90, 1, 0).z, ahead.z, 1e-4f);
    // Staggering: the cycle no longer shows, the limb is raised forward by its stagger angle.
    for (float cycle : {0.f, 90.f, 200.f})
        EXPECT_NEAR(End(leg, cycle, 1, 1).z, 0.8f * std::sin(glm::radians(60.f)), 1e-4f) << cycle;
}

}  // namespace
