// Primitive meshes: winding seen from outside, unit size and the volume each shape should enclose.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/PrimitiveMeshes.h"

namespace suds::app {
namespace {

struct Shape {
    const char* name;
    MeshData (*make)();
    bool closed;
    float volume;  // of the ideal shape; the tessellation comes within a few percent
};

MeshData Sphere() {
    return MakeSphere();
}
MeshData Cylinder() {
    return MakeCylinder();
}
MeshData Capsule() {
    return MakeCapsule();
}

const float kPi = 3.14159265f;
const Shape kShapes[] = {
    {"cube", MakeCube, true, 1.f},
    {"sphere", Sphere, true, kPi / 6.f},
    {"cylinder", Cylinder, true, kPi * 0.25f},
    {"capsule", Capsule, true, kPi * 0.0625f * 0.5f + 4.f / 3.f * kPi * 0.015625f},
    {"plane", MakePlane, false, 0},
    {"quad", MakeQuad, false, 0},
};

TEST(PrimitiveMeshes, EveryTriangleFacesOutwardInTheLeftHandedFrame) {
    for (const Shape& s : kShapes) {
        MeshData m = s.make();
        ASSERT_FALSE(m.indices.empty()) << s.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << s.name;
        int wrong = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size()) << s.name;
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& c = m.vertices[m.indices[i + 2]];
            Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // OpenGL's counter-clockwise front face, after a left-handed view, is a face whose
            // right-handed cross product points inwards.
            if (glm::length(face) > 1e-9f && glm::dot(face, a.normal + b.normal + c.normal) >= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << s.name;
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << s.name;
    }
}

TEST(PrimitiveMeshes, ShapesFitTheUnitBoxAndEncloseTheirVolume) {
    for (const Shape& s : kShapes) {
        MeshData m = s.make();
        float extent = std::max(
            {-m.boundsMin.x, -m.boundsMin.y, -m.boundsMin.z, m.boundsMax.x, m.boundsMax.y, m.boundsMax.z});
        EXPECT_NEAR(extent, 0.5f, 1e-4f) << s.name;
        EXPECT_NEAR(m.boundsMax.y, -m.boundsMin.y, 1e-4f) << s.name << " is centred";
        if (!s.closed) continue;
        // Signed volume of the closed surface; the inward-pointing cross products make it negative.
        float v = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3)
            v += glm::dot(m.vertices[m.indices[i]].position,
                          glm::cross(m.vertices[m.indices[i + 1]].position,
                                     m.vertices[m.indices[i + 2]].position)) /
                 6.f;
        EXPECT_NEAR(-v, s.volume, s.volume * 0.04f) << s.name;
    }
}

TEST(PrimitiveMeshes, FlatShapesLieInTheirPlanes) {
    for (const MeshVertex& v : MakePlane().vertices) {
        EXPECT_FLOAT_EQ(v.position.y, 0.f);
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));
    }
    for (const MeshVertex& v : MakeQuad().vertices) {
        EXPECT_FLOAT_EQ(v.position.z, 0.f);
        EXPECT_EQ(v.normal, Vec3(0, 0, -1));  // towards a camera looking along +Z
    }
}

}  // namespace
}  // namespace suds::app
