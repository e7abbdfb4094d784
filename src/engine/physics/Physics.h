// Physics: raycasts and overlap queries against the current engine's physics world.
#pragma once

#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace suds {

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;  // null when the collider is static
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // the surface normal at the point
    float distance = 0;    // along the ray from its origin
};

// Every layer; a layer mask bit n selects objects of layer n.
constexpr int kAllLayers = ~0;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within `maxDistance`; rays starting inside a collider
    // pass through it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers,
                        bool hitTriggers = true);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers, bool hitTriggers = true);
    // Every collider touching or inside the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                                bool hitTriggers = true);
    // The current world's gravity (default (0, -9.81, 0)); assign to change it.
    static Vec3& gravity();
};

}  // namespace suds
