// Colliders: the box and sphere volumes the physics world tests for triggers, contacts and rays.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/util/Prefetch.h"
#include "engine/util/RunState.h"

namespace suds {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

// A collider's volume in world space: an oriented box or a sphere.
struct ColliderShape {
    enum class Kind { Box, Sphere };
    // A sphere's fields come first, so that the physics world's copy of a sphere fits one cache line.
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    float radius = 0;                                  // sphere
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes of its frame
    Vec3 halfExtents{0, 0, 0};                         // box
};

// The base of every collider. It takes part in physics while it is enabled on an active object.
// A collider starts on a cache line, so that what a physics step reads of it (isTrigger, the
// centre, the kind and the size or radius) sits on the one line after the component's own.
class alignas(64) Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;  // reports enter/stay/exit instead of pushing bodies apart
    Vec3 center{0, 0, 0};    // in the object's local space

    // The nearest enabled rigid body on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The volume in world space (transform position, rotation and scale applied).
    ColliderShape worldShape() const;
    // The volume placed by a given local-to-world matrix.
    ColliderShape ShapeIn(const Mat4& localToWorld) const;
    // The world-space axis-aligned box around the volume.
    Bounds bounds() const;
    // The point of the volume nearest to `p` (p itself when it is inside).
    Vec3 ClosestPoint(const Vec3& p) const;
    // Casts against this collider alone; a ray starting inside the volume doesn't hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderShape::Kind kind) : kind_(kind) {}

private:
    friend class PhysicsWorld;
    // Raycast against this collider's volume as already placed in world space.
    bool RaycastShape(const ColliderShape& shape, const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // What the volume is made from, besides the transform.
    struct ShapeInput {
        ColliderShape::Kind kind = ColliderShape::Kind::Box;
        Vec3 center{0, 0, 0};
        Vec3 size{0, 0, 0};  // a box's size; a sphere's radius in x
        bool operator==(const ShapeInput&) const = default;
    };
    inline ShapeInput shapeInput() const;
    // A hint: asks for the cache lines that shapeInput() and isTrigger read.
    inline void PrefetchDesign() const;
    // Writes a hit at `distance` along the unit direction `dir` from `origin`.
    void FillHit(const Vec3& origin, const Vec3& dir, float distance, const Vec3& normal,
                 RaycastHit& hit) const;
    // The volume for a transform with no parent: no matrix needed.
    static ColliderShape ShapeAtPose(const ShapeInput& in, const Vec3& position, const Quat& rotation,
                                     const Vec3& scale);
    static ColliderShape ShapeInMatrix(const ShapeInput& in, const Mat4& localToWorld);
    // A sphere's centre and radius for a transform with no parent, written straight to `out`.
    static void SphereAtPose(const ShapeInput& in, const Vec3& position, const Quat& rotation,
                             const Vec3& scale, ColliderShape& out) {
        const Vec3 size = glm::abs(scale);
        const bool turned = !(rotation.w == 1 && rotation.x == 0 && rotation.y == 0 && rotation.z == 0);
        const Vec3 offset = scale * in.center;
        out.kind = ColliderShape::Kind::Sphere;
        out.center = position + (turned ? rotation * offset : offset);
        out.radius = std::fabs(in.size.x) * std::max(std::max(size.x, size.y), size.z);
    }
    static ColliderShape Place(const ShapeInput& in, const Vec3& origin, const Vec3 (&axes)[3],
                               const Vec3& scale);

    // Where the collider stands in a world while it is registered; a copy starts outside any.
    struct Registration {
        PhysicsWorld* world = nullptr;
        int slot = -1;    // index in the world's collider list
        uint32_t id = 0;  // a new id at every registration; pairs remember it
    };
    ColliderShape::Kind kind_;
    RunState<Registration> reg_;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider() : ComponentT(ColliderShape::Kind::Box) {}
    Vec3 size{1, 1, 1};  // in the object's local space
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    SphereCollider() : ComponentT(ColliderShape::Kind::Sphere) {}
    float radius = 0.5f;  // scaled by the largest axis of the object's scale
};

// Inline: the physics world compares every collider's input with its cached one each step.
inline Collider::ShapeInput Collider::shapeInput() const {
    ShapeInput in;
    in.kind = kind_;
    in.center = center;
    if (kind_ == ColliderShape::Kind::Sphere)
        in.size = Vec3(static_cast<const SphereCollider*>(this)->radius, 0, 0);
    else
        in.size = static_cast<const BoxCollider*>(this)->size;
    return in;
}

// Up to the end of a box's size, which ends where a sphere's radius does or a few bytes later:
// reading the kind first would wait for the very line being asked for.
inline void Collider::PrefetchDesign() const {
    PrefetchSpan(&isTrigger, reinterpret_cast<const char*>(this) + sizeof(BoxCollider) - 1);
}

}  // namespace suds
