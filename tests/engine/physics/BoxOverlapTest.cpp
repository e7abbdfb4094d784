// Box against box: the face axes decide most pairs, boxes turned alike are settled by their faces
// alone, and boxes turned apart are still parted by an edge crossing when no face parts them.
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "engine/physics/Geometry.h"

using namespace suds;

namespace {

ColliderShape Box(Vec3 center, Vec3 halfExtents, Vec3 euler = {0, 0, 0}) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    const Quat q = math::Euler(euler);
    s.axes[0] = q * Vec3{1, 0, 0};
    s.axes[1] = q * Vec3{0, 1, 0};
    s.axes[2] = q * Vec3{0, 0, 1};
    return s;
}

TEST(BoxOverlap, AnswersDepthAndNormalForEveryKindOfPair) {
    struct Case {
        const char* name;
        ColliderShape a, b;
        bool overlap;
        Vec3 normal;  // moves a out of b; checked when they overlap
        float depth;
    };
    const Vec3 unit{0.5f, 0.5f, 0.5f};
    const Case cases[] = {
        {"alike, overlapping on x", Box({0, 0, 0}, unit), Box({0.8f, 0, 0}, unit), true, {-1, 0, 0}, 0.2f},
        {"alike, overlapping most shallowly on y",
         Box({0, 0, 0}, unit),
         Box({0.1f, 0.9f, 0}, unit),
         true,
         {0, -1, 0},
         0.1f},
        {"alike and turned, overlapping on z", Box({0, 0, 0}, unit, {0, 30, 0}),
         Box(math::Euler({0, 30, 0}) * Vec3{0, 0, 0.7f}, unit, {0, 30, 0}), true,
         math::Euler({0, 30, 0}) * Vec3{0, 0, -1}, 0.3f},
        {"alike, apart on x", Box({0, 0, 0}, unit), Box({1.2f, 0, 0}, unit), false, {}, 0},
        {"turned apart, parted by a face",
         Box({0, 0, 0}, unit),
         Box({2, 0, 0}, unit, {0, 45, 0}),
         false,
         {},
         0},
        {"turned apart, touching a corner into a face",
         Box({0, 0, 0}, unit),
         Box({1.15f, 0, 0}, unit, {0, 45, 0}),
         true,
         {-1, 0, 0},
         0.5f + 0.70710677f - 1.15f},
        // Two edges that cross at right angles past each other: every face axis sees an overlap,
        // only the crossing of the edges shows the gap.
        {"turned apart, parted only by crossed edges",
         Box({0, 0, 0}, unit, {0, 0, 45}),
         Box({0, 1.45f, 0}, unit, {45, 0, 0}),
         false,
         {},
         0},
    };
    for (const Case& c : cases) {
        geom::Contact contact;
        ASSERT_EQ(geom::Overlap(c.a, c.b, &contact), c.overlap) << c.name;
        EXPECT_EQ(geom::Overlap(c.a, c.b, nullptr), c.overlap) << c.name;
        if (!c.overlap) continue;
        EXPECT_NEAR(contact.depth, c.depth, 1e-4f) << c.name;
        EXPECT_NEAR(contact.normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(contact.normal.y, c.normal.y, 1e-4f) << c.name;
        EXPECT_NEAR(contact.normal.z, c.normal.z, 1e-4f) << c.name;
    }
}

}  // namespace
