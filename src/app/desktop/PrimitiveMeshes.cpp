// Primitive mesh generation; triangles are wound for the engine's left-handed frame.
#include "app/desktop/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

namespace suds::app {
namespace {

constexpr float kTwoPi = 2.f * math::kPi;

// Shapes are easiest to write without caring about winding; this puts every triangle the way
// OpenGL sees as front facing once the left-handed view maps it to the screen: a face whose
// outward normal is n is front facing when cross(b - a, c - a) points against n.
void OrientTriangles(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void ComputeBounds(MeshData& m) {
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices[0].position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

MeshData Finish(MeshData m) {
    OrientTriangles(m);
    ComputeBounds(m);
    return m;
}

uint32_t Add(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of (cols + 1) x (rows + 1) vertices from `at(u, v)`, quads between them; rows that
// collapse to a point (sphere poles) only get the triangle that has area.
template <class F>
void AddGrid(MeshData& m, int cols, int rows, F at) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(cols);
            float v = static_cast<float>(r) / static_cast<float>(rows);
            auto [p, n] = at(u, v);
            Add(m, p, n, {u, v});
        }
    auto idx = [&](int c, int r) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
    auto same = [&](uint32_t i, uint32_t j) {
        return glm::distance(m.vertices[i].position, m.vertices[j].position) < 1e-6f;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint32_t a = idx(c, r), b = idx(c + 1, r), cc = idx(c + 1, r + 1), d = idx(c, r + 1);
            if (!same(a, b)) m.indices.insert(m.indices.end(), {a, b, cc});
            if (!same(cc, d)) m.indices.insert(m.indices.end(), {a, cc, d});
        }
}

// A flat disc at height y facing `up` (+1 or -1).
void AddDisc(MeshData& m, float y, float radius, float up, int segments) {
    uint32_t centre = Add(m, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
        float x = std::cos(a), z = std::sin(a);
        Add(m, {x * radius, y, z * radius}, {0, up, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
}

}  // namespace

MeshData MakeCube() {
    MeshData m;
    // Each face: outward normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], s = f[1], t = f[2];
        Vec3 c = n * 0.5f;
        uint32_t a = Add(m, c - s * 0.5f - t * 0.5f, n, {0, 0});
        uint32_t b = Add(m, c + s * 0.5f - t * 0.5f, n, {1, 0});
        uint32_t cc = Add(m, c + s * 0.5f + t * 0.5f, n, {1, 1});
        uint32_t d = Add(m, c - s * 0.5f + t * 0.5f, n, {0, 1});
        AddQuad(m, a, b, cc, d);
    }
    return Finish(std::move(m));
}

MeshData MakeSphere(int segments, int rings) {
    MeshData m;
    AddGrid(m, std::max(segments, 3), std::max(rings, 2), [](float u, float v) {
        float theta = u * kTwoPi, phi = v * math::kPi;
        Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return std::pair{n * 0.5f, n};
    });
    return Finish(std::move(m));
}

MeshData MakeCylinder(int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    AddGrid(m, segments, 1, [](float u, float v) {
        float a = u * kTwoPi;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        return std::pair{Vec3{n.x * 0.5f, v - 0.5f, n.z * 0.5f}, n};
    });
    AddDisc(m, 0.5f, 0.5f, 1.f, segments);
    AddDisc(m, -0.5f, 0.5f, -1.f, segments);
    return Finish(std::move(m));
}

MeshData MakeCapsule(int segments, int capRings) {
    MeshData m;
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 2);
    // One grid from the bottom pole to the top pole; the straight part is the row pair at the equator.
    int rows = capRings * 2 + 1;
    AddGrid(m, segments, rows, [&](float u, float v) {
        int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        float theta = u * kTwoPi;
        bool top = row > capRings;
        int capRow = top ? row - 1 : row;  // 0..2*capRings across both hemispheres
        float phi = static_cast<float>(capRow) / static_cast<float>(capRings * 2) * math::kPi;
        Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        Vec3 p = n * 0.25f + Vec3{0, top ? 0.25f : -0.25f, 0};
        return std::pair{p, n};
    });
    return Finish(std::move(m));
}

MeshData MakePlane() {
    MeshData m;
    uint32_t a = Add(m, {-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0});
    uint32_t b = Add(m, {0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0});
    uint32_t c = Add(m, {0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1});
    uint32_t d = Add(m, {-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1});
    AddQuad(m, a, b, c, d);
    return Finish(std::move(m));
}

MeshData MakeQuad() {
    MeshData m;
    uint32_t a = Add(m, {-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
    uint32_t b = Add(m, {0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
    uint32_t c = Add(m, {0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
    uint32_t d = Add(m, {-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
    AddQuad(m, a, b, c, d);
    return Finish(std::move(m));
}

}  // namespace suds::app
