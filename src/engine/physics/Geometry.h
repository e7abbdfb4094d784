// Shape tests shared by the physics sources: overlap with contact, closest point, ray hits.
#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"

namespace suds::geom {

struct Contact {
    Vec3 normal{0, 1, 0};  // the direction that moves the first shape out of the second
    float depth = 0;
    Vec3 point{0, 0, 0};
};

// Touching shapes overlap. `out` may be null when only the answer is needed.
bool Overlap(const ColliderShape& a, const ColliderShape& b, Contact* out);
Bounds ShapeBounds(const ColliderShape& s);
Vec3 ClosestPoint(const ColliderShape& s, const Vec3& p);
// Entry distance along a unit direction; an origin inside the shape is no hit.
bool RayHit(const ColliderShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
            Vec3& normal);
bool IsFinite(const ColliderShape& s);

}  // namespace suds::geom
