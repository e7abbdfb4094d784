// Shape tests: sphere and oriented-box overlaps (separating axes), closest points and ray slabs.
#include "engine/physics/Geometry.h"

#include <cmath>

namespace suds::geom {

namespace {

Vec3 ToLocal(const ColliderShape& b, const Vec3& p) {
    Vec3 d = p - b.center;
    return {glm::dot(d, b.axes[0]), glm::dot(d, b.axes[1]), glm::dot(d, b.axes[2])};
}

Vec3 ToWorld(const ColliderShape& b, const Vec3& local) {
    return b.center + b.axes[0] * local.x + b.axes[1] * local.y + b.axes[2] * local.z;
}

bool SphereSphere(const ColliderShape& a, const ColliderShape& b, Contact* out) {
    Vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    float d2 = glm::dot(d, d);
    if (d2 > r * r) return false;
    if (out) {
        float dist = std::sqrt(d2);
        out->normal = dist > 1e-6f ? d / dist : Vec3(0, 1, 0);  // concentric: any way out will do
        out->depth = r - dist;
        out->point = b.center + out->normal * b.radius;
    }
    return true;
}

// The sphere is `s`, the box `b`; the normal moves the sphere out of the box.
bool SphereBox(const ColliderShape& s, const ColliderShape& b, Contact* out) {
    Vec3 local = ToLocal(b, s.center);
    Vec3 clamped = glm::clamp(local, -b.halfExtents, b.halfExtents);
    Vec3 d = local - clamped;
    float d2 = glm::dot(d, d);
    if (d2 > s.radius * s.radius) return false;
    if (!out) return true;
    if (d2 > 1e-12f) {
        float dist = std::sqrt(d2);
        out->normal = ToWorld(b, d / dist) - b.center;
        out->depth = s.radius - dist;
        out->point = ToWorld(b, clamped);
        return true;
    }
    // The centre is inside the box: leave through the nearest face.
    int axis = 0;
    float best = b.halfExtents.x - std::fabs(local.x);
    for (int i = 1; i < 3; ++i) {
        float gap = b.halfExtents[i] - std::fabs(local[i]);
        if (gap < best) {
            best = gap;
            axis = i;
        }
    }
    float sign = local[axis] >= 0 ? 1.f : -1.f;
    out->normal = b.axes[axis] * sign;
    out->depth = s.radius + best;
    Vec3 onFace = local;
    onFace[axis] = b.halfExtents[axis] * sign;
    out->point = ToWorld(b, onFace);
    return true;
}

// Separating axes: three faces of each box and the nine edge crossings. The axis of least overlap
// gives the normal; face axes win near-ties so resting boxes don't jitter over edge normals.
// The tests of a group are independent, so each group runs as one pass over plain arrays that the
// compiler can vectorise; every test still does the same arithmetic in the same order, so the
// answer, normal and depth are exactly those of testing the axes one by one. The six face axes go
// first and a separation there ends the test. Boxes turned alike (a row of crates, the cells of a
// shelf) have edges that are parallel to faces, so their edge crossings only repeat the face axes
// and are never tested.
constexpr int kFaces = 6, kAxes = 15;
struct SeparatingAxes {
    // Faces of a and b in turn, then a's axis i crossed with b's axis j, row by row.
    float x[kAxes], y[kAxes], z[kAxes];
    float depth[kAxes], dist[kAxes];
    bool used[kAxes];  // false for a crossing of parallel edges: the face axes already cover it
};

// Overlap depths along axes [From, To); false when one of them separates the boxes.
template <int From, int To>
bool OverlapsAlong(const ColliderShape& a, const ColliderShape& b, const Vec3& between, SeparatingAxes& s) {
    float len[kAxes];
    // The square roots apart, as their error handling would keep the main pass from vectorising.
    for (int k = From; k < To; ++k) {
        const float len2 = s.x[k] * s.x[k] + s.y[k] * s.y[k] + s.z[k] * s.z[k];
        s.used[k] = !(len2 < 1e-10f);
        len[k] = std::sqrt(len2);
    }
    for (int k = From; k < To; ++k) {
        const float nx = s.x[k] / len[k], ny = s.y[k] / len[k], nz = s.z[k] / len[k];
        s.x[k] = nx, s.y[k] = ny, s.z[k] = nz;
        auto projected = [&](const ColliderShape& c) {
            auto along = [&](const Vec3& v) { return std::fabs(v.x * nx + v.y * ny + v.z * nz); };
            return c.halfExtents.x * along(c.axes[0]) + c.halfExtents.y * along(c.axes[1]) +
                   c.halfExtents.z * along(c.axes[2]);
        };
        s.dist[k] = between.x * nx + between.y * ny + between.z * nz;
        s.depth[k] = projected(a) + projected(b) - std::fabs(s.dist[k]);
    }
    bool separated = false;
    for (int k = From; k < To; ++k) separated |= s.used[k] && s.depth[k] < 0;
    return !separated;
}

bool BoxBox(const ColliderShape& a, const ColliderShape& b, Contact* out) {
    SeparatingAxes s;
    for (int i = 0; i < 3; ++i) {
        s.x[2 * i] = a.axes[i].x, s.y[2 * i] = a.axes[i].y, s.z[2 * i] = a.axes[i].z;
        s.x[2 * i + 1] = b.axes[i].x, s.y[2 * i + 1] = b.axes[i].y, s.z[2 * i + 1] = b.axes[i].z;
    }
    const Vec3 between = b.center - a.center;
    if (!OverlapsAlong<0, kFaces>(a, b, between, s)) return false;
    const bool turnedAlike = a.axes[0] == b.axes[0] && a.axes[1] == b.axes[1] && a.axes[2] == b.axes[2];
    const int axes = turnedAlike ? kFaces : kAxes;
    if (!turnedAlike) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const Vec3 c = glm::cross(a.axes[i], b.axes[j]);
                const int k = kFaces + 3 * i + j;
                s.x[k] = c.x, s.y[k] = c.y, s.z[k] = c.z;
            }
        }
        if (!OverlapsAlong<kFaces, kAxes>(a, b, between, s)) return false;
    }
    if (out) {
        float bestScore = INFINITY, bestDepth = 0;
        Vec3 bestAxis{0, 1, 0};
        for (int k = 0; k < axes; ++k) {
            if (!s.used[k]) continue;
            const float score = k >= kFaces ? s.depth[k] * 1.05f + 1e-4f : s.depth[k];
            if (!(score < bestScore)) continue;
            bestScore = score;
            bestDepth = s.depth[k];
            const Vec3 axis(s.x[k], s.y[k], s.z[k]);
            bestAxis = s.dist[k] > 0 ? -axis : axis;
        }
        out->normal = bestAxis;
        out->depth = bestDepth;
        Vec3 onB = ClosestPoint(b, a.center);
        out->point = (onB + ClosestPoint(a, onB)) * 0.5f;
    }
    return true;
}

}  // namespace

bool Overlap(const ColliderShape& a, const ColliderShape& b, Contact* out) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, out);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, out);
    if (a.kind == K::Sphere) return SphereBox(a, b, out);
    bool hit = SphereBox(b, a, out);
    if (hit && out) out->normal = -out->normal;
    return hit;
}

Bounds ShapeBounds(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Sphere) return {s.center, Vec3(s.radius)};
    Vec3 e{0, 0, 0};
    for (int i = 0; i < 3; ++i) e += glm::abs(s.axes[i]) * s.halfExtents[i];
    return {s.center, e};
}

Vec3 ClosestPoint(const ColliderShape& s, const Vec3& p) {
    if (s.kind == ColliderShape::Kind::Sphere) {
        Vec3 d = p - s.center;
        float d2 = glm::dot(d, d);
        if (d2 <= s.radius * s.radius) return p;
        return s.center + d * (s.radius / std::sqrt(d2));
    }
    return ToWorld(s, glm::clamp(ToLocal(s, p), -s.halfExtents, s.halfExtents));
}

bool RayHit(const ColliderShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
            Vec3& normal) {
    if (s.kind == ColliderShape::Kind::Sphere) {
        Vec3 m = origin - s.center;
        float c = glm::dot(m, m) - s.radius * s.radius;
        if (c <= 0) return false;
        float b = glm::dot(m, dir);
        float disc = b * b - c;
        if (b > 0 || disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(origin + dir * t - s.center);
        return true;
    }
    Vec3 o = ToLocal(s, origin);
    Vec3 d{glm::dot(dir, s.axes[0]), glm::dot(dir, s.axes[1]), glm::dot(dir, s.axes[2])};
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        float h = s.halfExtents[i];
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
        }
        float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear <= 0 || tNear > maxDistance) return false;
    distance = tNear;
    normal = s.axes[nearAxis] * (d[nearAxis] > 0 ? -1.f : 1.f);
    return true;
}

bool IsFinite(const ColliderShape& s) {
    auto ok = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (s.kind == ColliderShape::Kind::Sphere) return ok(s.center) && std::isfinite(s.radius);
    return ok(s.center) && ok(s.halfExtents) && ok(s.axes[0]) && ok(s.axes[1]) && ok(s.axes[2]);
}

}  // namespace suds::geom
