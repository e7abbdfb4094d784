// Light physics.
#include "engine/physics/PhysicsWorld.h"

namespace suds {
void PhysicsWorld::Step(float) {}
}  // namespace suds
