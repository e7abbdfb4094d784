// Collision: what a solid collider learns about the collider it started touching.
#pragma once

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace suds {

struct Collision {
    Ref<Collider> collider;          // the other collider
    Ref<GameObject> gameObject;      // the other collider's object
    Ref<Transform> transform;        // the other collider's transform
    Ref<Rigidbody> rigidbody;        // the other collider's body, null when it is static
    Vec3 point{0, 0, 0};             // a contact point in world space
    Vec3 normal{0, 0, 0};            // from the other collider towards this one
    Vec3 relativeVelocity{0, 0, 0};  // this body's velocity minus the other's
};

}  // namespace suds
