// Colliders: world shapes from the transform, registration with the world, single-collider queries.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace suds {

namespace {

// The local-to-world matrix split into a centre, unit axes and the scale along each axis. Under a
// sheared parent the axes are only nearly orthogonal, which is close enough for light physics.
struct Frame {
    Vec3 origin;
    Vec3 axes[3];
    Vec3 scale;
};

Frame FrameOf(const Mat4& m, const Vec3& localCenter) {
    Frame f;
    f.origin = Vec3(m * Vec4(localCenter, 1.f));
    const Vec3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        Vec3 col(m[i]);
        float len = glm::length(col);
        f.axes[i] = len > 1e-12f ? col / len : unit[i];
        f.scale[i] = len;
    }
    return f;
}

}  // namespace

Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->enabled()) return rb;
    }
    return nullptr;
}

ColliderShape Collider::worldShape() const {
    return ShapeIn(transform()->localToWorldMatrix());
}

Bounds Collider::bounds() const {
    return geom::ShapeBounds(worldShape());
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    return geom::ClosestPoint(worldShape(), p);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float distance = 0;
    Vec3 normal{0, 0, 0};
    Vec3 dir = math::Normalized(ray.direction);
    if (!geom::RayHit(worldShape(), ray.origin, dir, maxDistance, distance, normal)) return false;
    auto* self = const_cast<Collider*>(this);
    hit.collider = self;
    hit.gameObject = gameObject();
    hit.transform = transform();
    hit.rigidbody = attachedRigidbody();
    hit.point = ray.origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

void Collider::OnEnable() {
    Engine::Get().physics().Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(this);
}

ColliderShape BoxCollider::ShapeIn(const Mat4& localToWorld) const {
    Frame f = FrameOf(localToWorld, center);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = f.origin;
    for (int i = 0; i < 3; ++i) s.axes[i] = f.axes[i];
    s.halfExtents = glm::abs(size) * 0.5f * f.scale;
    return s;
}

ColliderShape SphereCollider::ShapeIn(const Mat4& localToWorld) const {
    Frame f = FrameOf(localToWorld, center);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = f.origin;
    s.radius = std::fabs(radius) * std::max({f.scale.x, f.scale.y, f.scale.z});
    return s;
}

}  // namespace suds
