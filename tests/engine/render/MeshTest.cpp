// Mesh assets: generators split faces into sub-meshes, wind outwards, and bad data is named.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace suds;

namespace {

// Every triangle of a sub-mesh faces away from the centre, as the primitive meshes wind them.
void ExpectOutward(const Mesh& m, int sub) {
    // A sub-mesh is a range in the shared index list, so the loop starts at its indexStart and
    // takes three indices per triangle.
    SubMesh sm = m.GetSubMesh(sub);
    for (int i = sm.indexStart; i < sm.indexStart + sm.indexCount; i += 3) {
        Vec3 a = m.vertices[m.indices[static_cast<size_t>(i)]];
        Vec3 b = m.vertices[m.indices[static_cast<size_t>(i) + 1]];
        Vec3 c = m.vertices[m.indices[static_cast<size_t>(i) + 2]];
        Vec3 centre = (a + b + c) / 3.f;
        // The meshes here are centred on the origin, so a triangle's centre also serves as its
        // outward direction. A negative dot product means the cross product of the edges points
        // inwards, which is the winding expected here. The check does not hold for a mesh placed
        // away from the origin.
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), centre), 0.f) << "triangle at " << i;
    }
}

TEST(MeshTest, BoxFacesGoToTheirSubMeshes) {
    // The list names a sub-mesh for each of the six faces. Four zeros give 4 * 6 = 24 indices and
    // two ones give 12, at two triangles per face.
    MeshPtr box = Mesh::Box({2, 1, 4}, {0, 0, 0, 0, 1, 1});
    EXPECT_EQ(box->Problem(), "");
    ASSERT_EQ(box->subMeshCount(), 2);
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
    // Twelve segments give 12 side quads of 6 indices, 72 in total, and two caps of 12 triangles,
    // also 72. The last two arguments send sides and caps to separate sub-meshes.
    MeshPtr glass = Mesh::Cylinder(0.5f, 1.f, 12, 0, 1);
    EXPECT_EQ(glass->Problem(), "");
    ASSERT_EQ(glass->subMeshCount(), 2);
    EXPECT_EQ(glass->GetSubMesh(0).indexCount, 12 * 6);
    EXPECT_EQ(glass->GetSubMesh(1).indexCount, 2 * 12 * 3);
    ExpectOutward(*glass, 0);
    ExpectOutward(*glass, 1);
    EXPECT_EQ(Mesh::Cylinder()->subMeshCount(), 1);
}

TEST(MeshTest, IdsTellMeshesApartAndVersionsTellChanges) {
    MeshPtr a = Mesh::Box();
    Mesh b = *a;
    EXPECT_NE(a->id(), b.id()) << "a copy is another mesh";
    uint64_t v = b.version();
    b.vertices[0].x += 1;
    // The vertex is edited in place through a plain field, so the version rises through this
    // explicit call.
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
    for (const Case& c : cases) {
        // Each case spoils a fresh copy of the box, so one fault cannot hide or cause another.
        Mesh m = *Mesh::Box();
        c.spoil(m);
        EXPECT_NE(m.Problem().find(c.expected), std::string::npos) << c.what << ": " << m.Problem();
    }
    Mesh plain;
    plain.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain.indices = {0, 1, 2};
    EXPECT_EQ(plain.Problem(), "") << "no sub-meshes means one over every index";
    EXPECT_EQ(plain.GetSubMesh(0).indexCount, 3);
    // Asking for a sub-mesh past the implied one gives an empty range instead of a failure.
    EXPECT_EQ(plain.GetSubMesh(1).indexCount, 0);
}

}  // namespace
