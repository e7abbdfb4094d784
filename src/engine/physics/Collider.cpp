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

const Vec3 kUnit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

bool IsIdentity(const Quat& q) {
    return q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0;
}

}  // namespace

// Both ways of placing a volume share this last part: the world centre, the axes of the
// object's frame (unit length) and the object's scale along each of them. Under a sheared parent
// the axes are only nearly orthogonal, which is close enough for light physics.
ColliderShape Collider::Place(const ShapeInput& in, const Vec3& origin, const Vec3 (&axes)[3],
                              const Vec3& scale) {
    ColliderShape s;
    s.kind = in.kind;
    s.center = origin;
    if (in.kind == ColliderShape::Kind::Sphere) {
        s.radius = std::fabs(in.size.x) * std::max({scale.x, scale.y, scale.z});
        return s;
    }
    for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
    s.halfExtents = glm::abs(in.size) * 0.5f * scale;
    return s;
}

Collider::~Collider() {
    if (reg_->world) reg_->world->Unregister(this);
}

// A matrix column's length is the scale along that axis (its sign folds into the axis), so this
// gives what decomposing the full matrix would, without building it.
ColliderShape Collider::ShapeAtPose(const ShapeInput& in, const Vec3& position, const Quat& rotation,
                                    const Vec3& scale) {
    Vec3 size = glm::abs(scale);
    bool turned = !IsIdentity(rotation);
    if (in.kind == ColliderShape::Kind::Sphere) {  // no frame needed
        ColliderShape s;
        SphereAtPose(in, position, rotation, scale, s);
        return s;
    }
    Vec3 axes[3];
    for (int i = 0; i < 3; ++i) {
        if (size[i] <= 1e-12f) {
            axes[i] = kUnit[i];
            continue;
        }
        Vec3 axis = scale[i] < 0 ? -kUnit[i] : kUnit[i];
        axes[i] = turned ? rotation * axis : axis;
    }
    Vec3 offset = scale * in.center;
    Vec3 origin = position + (turned ? rotation * offset : offset);
    return Place(in, origin, axes, size);
}

ColliderShape Collider::ShapeInMatrix(const ShapeInput& in, const Mat4& m) {
    Vec3 axes[3];
    Vec3 scale;
    for (int i = 0; i < 3; ++i) {
        Vec3 col(m[i]);
        float len = glm::length(col);
        axes[i] = len > 1e-12f ? col / len : kUnit[i];
        scale[i] = len;
    }
    return Place(in, Vec3(m * Vec4(in.center, 1.f)), axes, scale);
}

ColliderShape Collider::ShapeIn(const Mat4& localToWorld) const {
    return ShapeInMatrix(shapeInput(), localToWorld);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->enabled()) return rb;
    }
    return nullptr;
}

ColliderShape Collider::worldShape() const {
    const Transform* t = transform();
    if (!t->parent())
        return ShapeAtPose(shapeInput(), t->localPosition(), t->localRotation(), t->localScale());
    return ShapeIn(t->localToWorldMatrix());
}

Bounds Collider::bounds() const {
    return geom::ShapeBounds(worldShape());
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    return geom::ClosestPoint(worldShape(), p);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return RaycastShape(worldShape(), ray, hit, maxDistance);
}

bool Collider::RaycastShape(const ColliderShape& shape, const Ray& ray, RaycastHit& hit,
                            float maxDistance) const {
    float distance = 0;
    Vec3 normal{0, 0, 0};
    Vec3 dir = math::Normalized(ray.direction);
    if (!geom::RayHit(shape, ray.origin, dir, maxDistance, distance, normal)) return false;
    FillHit(ray.origin, dir, distance, normal, hit);
    return true;
}

void Collider::FillHit(const Vec3& origin, const Vec3& dir, float distance, const Vec3& normal,
                       RaycastHit& hit) const {
    auto* self = const_cast<Collider*>(this);
    hit.collider = self;
    hit.gameObject = gameObject();
    hit.transform = transform();
    hit.rigidbody = attachedRigidbody();
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
}

void Collider::OnEnable() {
    Engine::Get().physics().Register(this);
}

void Collider::OnDisable() {
    if (reg_->world) reg_->world->Unregister(this);
}

void Collider::OnDestroy() {
    if (reg_->world) reg_->world->Unregister(this);
}

}  // namespace suds
