// Mesh assets: generators split faces into sub-meshes, wind outwards, and bad data is named.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace suds;

namespace {

// Every triangle of a sub-mesh faces away from the centre, as the primitive meshes wind them.
void ExpectOutward(const Mesh& m, int sub) {
    // This takes the direction from the origin to the triangle's middle as outward, so it suits
    // closed convex shapes centred on the origin. A wall that faces inwards would fail it.
    SubMesh sm = m.GetSubMesh(sub);
    for (int i = sm.indexStart; i < sm.indexStart + sm.indexCount; i += 3) {
        Vec3 a = m.vertices[m.indices[static_cast<size_t>(i)]];
        Vec3 b = m.vertices[m.indices[static_cast<size_t>(i) + 1]];
        Vec3 c = m.vertices[m.indices[static_cast<size_t>(i) + 2]];
        Vec3 centre = (a + b + c) / 3.f;
        // The cross product points at a viewer who sees a, b, c run counter-clockwise. A negative
        // dot with the centre therefore means the corners run clockwise when seen from outside.
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), centre), 0.f) << "triangle at " << i;
    }
}

TEST(MeshTest, BoxFacesGoToTheirSubMeshes) {
    // The six numbers give a sub-mesh for each face. The two z faces come last in that list, so
    // the trailing ones send them to sub-mesh 1.
    MeshPtr box = Mesh::Box({2, 1, 4}, {0, 0, 0, 0, 1, 1});
    EXPECT_EQ(box->Problem(), "");
    ASSERT_EQ(box->subMeshCount(), 2);
    // A face is two triangles, six indices: 24 for the four faces left in sub-mesh 0 and 12 for
    // the two cut ones.
    EXPECT_EQ(box->GetSubMesh(0).indexCount, 4 * 6);
    EXPECT_EQ(box->GetSubMesh(1).indexCount, 2 * 6);
    // The cut faces (sub-mesh 1) are the two at z = +-2.
    SubMesh cut = box->GetSubMesh(1);
    for (int i = cut.indexStart; i < cut.indexStart + cut.indexCount; ++i)
        EXPECT_FLOAT_EQ(std::fabs(box->vertices[box->indices[static_cast<size_t>(i)]].z), 2.f);
    EXPECT_EQ(box->boundsMin(), Vec3(-1, -0.5f, -2));
    EXPECT_EQ(box->boundsMax(), Vec3(1, 0.5f, 2));
    ExpectOutward(*box, 0);
    ExpectOutward(*box, 1);
}

TEST(MeshTest, CylinderSideAndCapsAreSeparateSubMeshes) {
    // Twelve segments, with the side sent to sub-mesh 0 and both caps to sub-mesh 1. The side is
    // 12 quads of six indices; the caps are two fans of 12 triangles.
    MeshPtr glass = Mesh::Cylinder(0.5f, 1.f, 12, 0, 1);
    EXPECT_EQ(glass->Problem(), "");
    ASSERT_EQ(glass->subMeshCount(), 2);
    EXPECT_EQ(glass->GetSubMesh(0).indexCount, 12 * 6);
    EXPECT_EQ(glass->GetSubMesh(1).indexCount, 2 * 12 * 3);
    ExpectOutward(*glass, 0);
    ExpectOutward(*glass, 1);
    // With default arguments the side and the caps share one sub-mesh.
    EXPECT_EQ(Mesh::Cylinder()->subMeshCount(), 1);
}

// Each triangle's front (as it winds) faces the way its vertices' normals point.
void ExpectWindsWithNormals(const Mesh& m) {
    // Comparing with the stored normals instead of the position lets this check hollow shapes too.
    // Writing the bound as i + 2 < size keeps it right for an empty mesh, where size - 2 would
    // wrap round.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        EXPECT_LT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0.f) << "triangle at " << i;
    }
}

TEST(MeshTest, BevelledBoxKeepsItsSizeCutsItsCornersAndKeepsCutFacesApart) {
    MeshPtr bar = Mesh::BevelledBox({2, 1, 4}, 0.2f, {0, 0, 0, 0, 1, 1});
    EXPECT_EQ(bar->Problem(), "");
    ASSERT_EQ(bar->subMeshCount(), 2);
    EXPECT_EQ(bar->boundsMin(), Vec3(-1, -0.5f, -2));
    EXPECT_EQ(bar->boundsMax(), Vec3(1, 0.5f, 2));
    ExpectOutward(*bar, 0);
    ExpectOutward(*bar, 1);
    ExpectWindsWithNormals(*bar);
    // The cut faces alone are in sub-mesh 1 (their edges go with the outside).
    SubMesh cut = bar->GetSubMesh(1);
    // One quad for each cut face; the sloping strips around it would raise this count if they were
    // put in the same sub-mesh.
    EXPECT_EQ(cut.indexCount, 2 * 6);
    for (int i = cut.indexStart; i < cut.indexStart + cut.indexCount; ++i)
        EXPECT_FLOAT_EQ(std::fabs(bar->vertices[bar->indices[static_cast<size_t>(i)]].z), 2.f);
    // No vertex is left at a corner of the box.
    for (const Vec3& v : bar->vertices)
        EXPECT_FALSE(std::fabs(v.x) > 0.99f && std::fabs(v.y) > 0.49f && std::fabs(v.z) > 1.99f) << v.x << "," << v.y;
    // A bevel larger than the box allows is held inside it.
    MeshPtr squat = Mesh::BevelledBox({1, 0.1f, 1}, 5.f);
    // Half the height is 0.05, far less than the bevel of 5 asked for. The box must still come out
    // valid and at its full size.
    EXPECT_EQ(squat->Problem(), "");
    EXPECT_EQ(squat->boundsMax(), Vec3(0.5f, 0.05f, 0.5f));
}

TEST(MeshTest, LatheTurnsEachStepOfItsProfileIntoABandOfItsSubMesh) {
    // A closed can: the bottom out to radius 1, the side up, the top back in.
    MeshPtr can = Mesh::Lathe({{0, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0, 0.5f}}, 8, {0, 1, 0});
    // Four profile points make three steps, and {0, 1, 0} names a sub-mesh for each: bottom and
    // top go to 0, the side to 1. A step that touches the axis gives one triangle per segment
    // instead of a quad.
    EXPECT_EQ(can->Problem(), "");
    ASSERT_EQ(can->subMeshCount(), 2);
    EXPECT_EQ(can->GetSubMesh(0).indexCount, 2 * 8 * 3) << "two fans where the profile meets the axis";
    EXPECT_EQ(can->GetSubMesh(1).indexCount, 8 * 6);
    // Eight segments lie 45 degrees apart, so some vertices land on the x and z axes and reach the
    // full radius. The tolerance covers the rounding of the turned coordinates.
    EXPECT_NEAR(can->boundsMin().x, -1.f, 1e-5f);
    EXPECT_NEAR(can->boundsMax().z, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(can->boundsMax().y, 0.5f);
    ExpectOutward(*can, 0);
    ExpectOutward(*can, 1);
    ExpectWindsWithNormals(*can);
    SubMesh side = can->GetSubMesh(1);
    // The side's normals must stay level right up to the rims, where the caps meet it, so the edge
    // stays hard instead of being smoothed over.
    for (int i = side.indexStart; i < side.indexStart + side.indexCount; ++i) {
        const uint32_t v = can->indices[static_cast<size_t>(i)];
        EXPECT_NEAR(glm::length(Vec2(can->vertices[v].x, can->vertices[v].z)), 1.f, 1e-5f);
        EXPECT_NEAR(can->normals[v].y, 0.f, 1e-5f);
    }
    // An open vessel (out, up, back in and down inside) winds its inner wall towards the axis.
    MeshPtr cup = Mesh::Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.4f, 0.5f}, {0.4f, -0.4f}, {0, -0.4f}});
    EXPECT_EQ(cup->Problem(), "");
    // The inner wall faces the axis, so ExpectOutward does not apply here. The order of the
    // profile decides the facing: going up gives the outer wall, coming back down the inner one.
    ExpectWindsWithNormals(*cup);
}

TEST(MeshTest, SlabIsThickAtItsSpineAndThinAtItsEdge) {
    // An outline point holds z, then y, and the second list gives the thickness along x at that
    // point. The two points at z = 0.5 have thickness 0.1, so their vertices lie within 0.05 of
    // the middle.
    MeshPtr blade = Mesh::Slab({{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}, {1, 0.1f, 0.1f, 1});
    EXPECT_EQ(blade->Problem(), "");
    EXPECT_FLOAT_EQ(blade->boundsMax().x, 0.5f);
    EXPECT_FLOAT_EQ(blade->boundsMax().z, 0.5f);
    EXPECT_FLOAT_EQ(blade->boundsMin().y, -0.5f);
    ExpectOutward(*blade, 0);
    ExpectWindsWithNormals(*blade);
    for (const Vec3& v : blade->vertices)
        if (v.z > 0.49f) {
            EXPECT_LE(std::fabs(v.x), 0.05f + 1e-6f) << "the edge side is thin";
        }
    EXPECT_EQ(Mesh::Slab({{0, 0}, {1, 0}}, {})->indices.size(), 0u) << "two points make no shape";
}

TEST(MeshTest, IdsTellMeshesApartAndVersionsTellChanges) {
    MeshPtr a = Mesh::Box();
    Mesh b = *a;
    EXPECT_NE(a->id(), b.id()) << "a copy is another mesh";
    uint64_t v = b.version();
    b.vertices[0].x += 1;
    // Vertices are plain data that can be written directly, so the version moves on through this
    // call, made after the edit.
    b.MarkChanged();
    EXPECT_GT(b.version(), v);
}

TEST(MeshTest, ProblemsNameWhatIsWrong) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
        const char* expected;
    };
    const Case cases[] = {
        {"index past the vertices", [](Mesh& m) { m.indices[3] = 999; }, "index 3 is 999"},
        {"sub-mesh past the indices", [](Mesh& m) { m.subMeshes[0].indexCount = 1000; }, "runs past"},
        {"not whole triangles", [](Mesh& m) { m.subMeshes[0].indexCount -= 1; }, "not whole triangles"},
        {"normals short", [](Mesh& m) { m.normals.pop_back(); }, "normals for"},
    };
    // A fresh box for each case keeps one spoiled field from hiding the next. The match is on a
    // fragment, so the rest of the message can be reworded freely.
    for (const Case& c : cases) {
        Mesh m = *Mesh::Box();
        c.spoil(m);
        EXPECT_NE(m.Problem().find(c.expected), std::string::npos) << c.what << ": " << m.Problem();
    }
    Mesh plain;
    plain.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain.indices = {0, 1, 2};
    EXPECT_EQ(plain.Problem(), "") << "no sub-meshes means one over every index";
    EXPECT_EQ(plain.GetSubMesh(0).indexCount, 3);
    // Asking for a sub-mesh that does not exist gives an empty range, so a loop over it does
    // nothing.
    EXPECT_EQ(plain.GetSubMesh(1).indexCount, 0);
}

}  // namespace
