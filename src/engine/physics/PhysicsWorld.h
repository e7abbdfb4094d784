// Light physics: colliders, rigid bodies, triggers and raycasts.
#pragma once

namespace suds {

class PhysicsWorld {
public:
    // One fixed step: integrates bodies and sends trigger and collision callbacks.
    void Step(float dt);
};

}  // namespace suds
