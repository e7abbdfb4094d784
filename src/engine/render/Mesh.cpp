// Mesh data checks, bounds and the box and cylinder generators.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace suds {
namespace {

// Builds, checks and measures triangle meshes and gives each one an id that no other mesh in this
// run has. The generators push vertices straight into the mesh through a Builder, which collects
// triangles per sub-mesh and writes them out at the end, because a sub-mesh must be one unbroken
// run of indices. AddSubMesh() appends such a run and raises the version. Data edited by hand is
// not checked on the way in; Problem() looks at it on request.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Lists triangles per sub-mesh while a shape is generated, then lays them out one sub-mesh after
// the other, each wound so its front faces outwards.
struct Builder {
    Mesh& mesh;
    // Indexed by sub-mesh number, so faces can arrive in any order.
    std::vector<std::vector<uint32_t>> perSub;

    // Grows the three arrays together, which keeps normals and uvs at one per vertex as Problem()
    // demands.
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(int sub, uint32_t a, uint32_t b, uint32_t c) {
        sub = std::max(sub, 0);
        // Skipped numbers become empty sub-meshes: using only 0 and 2 leaves 1 as an empty run, so
        // sub-mesh numbers still match material slots.
        if (static_cast<size_t>(sub) >= perSub.size()) perSub.resize(static_cast<size_t>(sub) + 1);
        Vec3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // Front faces need a cross product that points inwards, so one that agrees with the vertex
        // normals is turned round. With a = (0,0,0), b = (1,0,0), c = (0,1,0) and normals +z, the
        // cross is +z, the dot is 3, and b and c swap. Callers may therefore pass either order,
        // but the normals must be right.
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) > 0) std::swap(b, c);
        perSub[static_cast<size_t>(sub)].insert(perSub[static_cast<size_t>(sub)].end(), {a, b, c});
    }
    // The corners must go round the edge in order, since the split runs along the diagonal a-c.
    void Quad(int sub, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(sub, a, b, c);
        Triangle(sub, a, c, d);
    }
    // Call once, after the last triangle: a second call would append every sub-mesh again.
    void Finish() {
        for (const auto& tris : perSub) mesh.AddSubMesh(tris);
    }
};

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// The version is not copied: it starts at 1 again, under the new id.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uvs(o.uvs),
      indices(o.indices),
      subMeshes(o.subMeshes),
      id_(NextMeshId()) {}

// Keeps this mesh's own id and raises its version, so it counts as the same mesh with changed
// data. Self-assignment returns early and causes no new upload.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices = o.vertices;
    normals = o.normals;
    uvs = o.uvs;
    indices = o.indices;
    subMeshes = o.subMeshes;
    MarkChanged();
    return *this;
}

SubMesh Mesh::GetSubMesh(int i) const {
    if (subMeshes.empty()) return i == 0 ? SubMesh{0, static_cast<int>(indices.size())} : SubMesh{};
    if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(i)];
}

int Mesh::AddSubMesh(const std::vector<uint32_t>& tris) {
    // The start is taken before the indices are appended: with 36 present, 6 more give {36, 6}.
    // The first entry also ends the implied run over the whole list, so indices already there
    // without a sub-mesh belong to none.
    subMeshes.push_back({static_cast<int>(indices.size()), static_cast<int>(tris.size())});
    indices.insert(indices.end(), tris.begin(), tris.end());
    MarkChanged();
    return static_cast<int>(subMeshes.size()) - 1;
}

// Reports only the first problem found. A mesh with no data at all passes, as its single implied
// run is empty.
std::string Mesh::Problem() const {
    if (!normals.empty() && normals.size() != vertices.size())
        return std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) +
               " vertices";
    if (!uvs.empty() && uvs.size() != vertices.size())
        return std::to_string(uvs.size()) + " uvs for " + std::to_string(vertices.size()) + " vertices";
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", past the " +
                   std::to_string(vertices.size()) + " vertices";
    for (int s = 0; s < subMeshCount(); ++s) {
        SubMesh sm = GetSubMesh(s);
        bool inside =
            sm.indexStart >= 0 && sm.indexCount >= 0 &&
            static_cast<size_t>(sm.indexStart) + static_cast<size_t>(sm.indexCount) <= indices.size();
        if (!inside)
            return "sub-mesh " + std::to_string(s) + " (" + std::to_string(sm.indexStart) + " + " +
                   std::to_string(sm.indexCount) + ") runs past the " + std::to_string(indices.size()) +
                   " indices";
        if (sm.indexCount % 3 != 0)
            return "sub-mesh " + std::to_string(s) + " has " + std::to_string(sm.indexCount) +
                   " indices, not whole triangles";
    }
    return "";
}

Vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return Vec3(0);
    // Starting from a vertex rather than zero keeps the origin out of the box when the mesh lies
    // away from it.
    Vec3 m = vertices[0];
    for (const Vec3& v : vertices) m = glm::min(m, v);
    return m;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return Vec3(0);
    Vec3 m = vertices[0];
    for (const Vec3& v : vertices) m = glm::max(m, v);
    return m;
}

// Each face gets four vertices of its own, 24 in all, because corners shared between faces could
// not carry a flat normal for each.
std::shared_ptr<Mesh> Mesh::Box(Vec3 size, std::array<int, 6> faceSubMesh) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    Builder b{*mesh, {}};
    Vec3 h = size * 0.5f;
    for (int face = 0; face < 6; ++face) {
        int axis = face / 2;
        // Even faces are positive: face 3 gives axis 1 and sign -1, which is -y.
        float sign = face % 2 == 0 ? 1.f : -1.f;
        Vec3 n(0);
        n[axis] = sign;
        // Two axes spanning the face.
        Vec3 u(0), v(0);
        u[(axis + 1) % 3] = 1;
        v[(axis + 2) % 3] = 1;
        uint32_t idx[4];
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int c = 0; c < 4; ++c) {
            // Corners go from 0..1 to -1..1 and are then scaled by the half size: for size (2, 1,
            // 1), (1, -1, 1) ends at (1, -0.5, 0.5). Opposite faces share u and v and so come out
            // mirrored; Triangle() corrects their winding.
            Vec3 p = n + u * (corners[c].x * 2 - 1) + v * (corners[c].y * 2 - 1);
            idx[c] = b.Vertex(p * h, n, corners[c]);
        }
        b.Quad(faceSubMesh[static_cast<size_t>(face)], idx[0], idx[1], idx[2], idx[3]);
    }
    b.Finish();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, int sideSubMesh,
                                     int capSubMesh) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    Builder b{*mesh, {}};
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    float hy = height * 0.5f;
    auto ring = [&](int s) {
        float a = 2.f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
        return Vec2(std::cos(a), std::sin(a));
    };
    for (int s = 0; s < segments; ++s) {
        Vec2 d0 = ring(s), d1 = ring(s + 1);
        float u0 = static_cast<float>(s) / static_cast<float>(segments);
        float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        // Neighbouring segments repeat their shared edge with equal radial normals, so the side
        // shades smoothly, while the last segment can end at u = 1 instead of running back to 0.
        uint32_t a = b.Vertex({d0.x * radius, -hy, d0.y * radius}, {d0.x, 0, d0.y}, {u0, 0});
        uint32_t c = b.Vertex({d1.x * radius, -hy, d1.y * radius}, {d1.x, 0, d1.y}, {u1, 0});
        uint32_t e = b.Vertex({d1.x * radius, hy, d1.y * radius}, {d1.x, 0, d1.y}, {u1, 1});
        uint32_t f = b.Vertex({d0.x * radius, hy, d0.y * radius}, {d0.x, 0, d0.y}, {u0, 1});
        b.Quad(sideSubMesh, a, c, e, f);
    }
    for (float up : {1.f, -1.f}) {
        uint32_t centre = b.Vertex({0, up * hy, 0}, {0, up, 0}, {0.5f, 0.5f});
        for (int s = 0; s < segments; ++s) {
            Vec2 d0 = ring(s), d1 = ring(s + 1);
            // The rim is repeated for the caps because their normals point along y, not outwards.
            // The uvs map the cap to a circle filling the unit square.
            uint32_t p0 = b.Vertex({d0.x * radius, up * hy, d0.y * radius}, {0, up, 0},
                                   {0.5f + d0.x * 0.5f, 0.5f + d0.y * 0.5f});
            uint32_t p1 = b.Vertex({d1.x * radius, up * hy, d1.y * radius}, {0, up, 0},
                                   {0.5f + d1.x * 0.5f, 0.5f + d1.y * 0.5f});
            b.Triangle(capSubMesh, centre, p0, p1);
        }
    }
    b.Finish();
    return mesh;
}

}  // namespace suds
