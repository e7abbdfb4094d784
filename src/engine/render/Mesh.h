// Mesh: a triangle mesh asset with sub-meshes (one material slot each), shared by pointer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace suds {

// A run of `indexCount` indices from `indexStart` of Mesh::indices, drawn with one material slot.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
};

// Shapes of their own (soap pieces, dishes) beside the primitive meshes. A renderer draws sub-mesh i
// with its material slot i. Meshes are shared assets: many renderers point at one, so the front end
// uploads each once; it tells meshes apart by id() and knows a mesh changed by version(), which
// MarkChanged() raises. Positions are in the object's local units. Triangles wind as the primitive
// meshes do in the engine's left-handed frame: for a front face, cross(b - a, c - a) points inwards.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& o);  // a copy is another mesh: new id
    Mesh& operator=(const Mesh& o);

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex, or empty: then averaged from the faces around each
    std::vector<Vec2> uvs;      // one per vertex, or empty
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty means one sub-mesh over every index

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    // Sub-mesh `i` (the whole index list for a mesh without sub-meshes); out of range answers an
    // empty run.
    SubMesh GetSubMesh(int i) const;

    // Appends a sub-mesh made of `tris` (indices into `vertices`) and answers its index.
    int AddSubMesh(const std::vector<uint32_t>& tris);
    // Call after editing the data so the front end uploads it again.
    void MarkChanged() { ++version_; }

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    // Why the mesh cannot be drawn (an index past the vertices, a sub-mesh past the indices, a count
    // that is not whole triangles, normals or uvs of the wrong length), or empty when it can.
    std::string Problem() const;

    // The box around every vertex (zero for an empty mesh).
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // Generators. Every shape is centred on the origin.
    // A box of `size`; faces go to sub-meshes by `faceSubMesh` in the order +x, -x, +y, -y, +z, -z
    // (a soap piece: the outer faces in 0, the cut faces in 1).
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1), std::array<int, 6> faceSubMesh = {});
    // A cylinder along y of `height` and `radius`; the side goes to `sideSubMesh`, both caps to
    // `capSubMesh` (a glass: the wall and the bottom in different materials).
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24,
                                          int sideSubMesh = 0, int capSubMesh = 0);
    // A solid of revolution about y: `profile` is (radius, y) from the bottom centre outwards, up
    // and back in (a plate: its foot, its rim, its top); each step of it is one faceted band, in
    // sub-mesh `bandSubMesh[i]` (0 when the list is shorter).
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments = 16,
                                       const std::vector<int>& bandSubMesh = {});
    // A flat shape with faceted faces: the convex `outline` (z, y) in the unit square, `thickness[i]`
    // thick along x at point i (1 is the full unit, a knife's spine; near 0 a sharp edge).
    static std::shared_ptr<Mesh> Slab(const std::vector<Vec2>& outline, const std::vector<float>& thickness);
    // A box of `size` whose edges and corners are cut off by `bevel`: a bar of soap, a rounded block.
    // Faces go to sub-meshes as Box's do; a cut edge or corner goes with the lowest of its faces.
    static std::shared_ptr<Mesh> BevelledBox(Vec3 size, float bevel, std::array<int, 6> faceSubMesh = {});

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace suds
