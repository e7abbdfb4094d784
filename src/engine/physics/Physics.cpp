// The Physics facade: every query goes to the current engine's world.
#include "engine/physics/Physics.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace suds {

// On a miss `hit` keeps its old contents. The world normalises the direction, so (0, 0, 2) with
// `maxDistance` 5 still reaches 5 units.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    return Engine::Get().physics().Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, hitTriggers);
}

// Empty for a negative or NaN `maxDistance` or a near-zero direction; hits at equal distance keep
// registration order.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) {
    return Engine::Get().physics().RaycastAll(ray, maxDistance, layerMask, hitTriggers);
}

// A negative or NaN radius finds nothing, while zero tests a single point.
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              bool hitTriggers) {
    return Engine::Get().physics().OverlapSphere(center, radius, layerMask, hitTriggers);
}

// Integration reads this each step, so an assignment takes effect from the next one.
Vec3& Physics::gravity() {
    return Engine::Get().physics().gravity;
}

}  // namespace suds
