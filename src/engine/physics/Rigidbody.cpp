// Rigidbody: forces and moves queued for the next physics step, registration with the world.
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace suds {

// The world holds raw pointers to its bodies, so a body being freed has to leave the world first
// or a later step would read freed memory.
Rigidbody::~Rigidbody() {
    if (run_->world) run_->world->Unregister(this);
}

float Rigidbody::EffectiveMass() {
    // NaN fails the first test and infinity the second, so callers can divide by the result.
    if (mass > 0 && std::isfinite(mass)) return mass;
    if (!run_->warnedMass) {
        run_->warnedMass = true;
        LogWarning("Rigidbody on '" + name() + "' has mass " + std::to_string(mass) +
                   "; a mass must be a positive number, so 1 is used.");
    }
    return 1;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;  // nothing pushes a kinematic body
    switch (mode) {
        case ForceMode::Force:
            // The mass is divided out now, so a force of 10 on a mass of 2 queues 5, and changing
            // mass later leaves that 5 as it is.
            step_->force += force / EffectiveMass();
            break;
        case ForceMode::Acceleration:
            step_->force += force;
            break;
        case ForceMode::Impulse:
            // An impulse skips the queue: velocity already holds the change when this returns.
            velocity += force / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

// Without an inertia tensor, torque turns the body as if its inertia were its mass.
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            step_->torque += torque / EffectiveMass();
            break;
        case ForceMode::Acceleration:
            step_->torque += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity += torque / EffectiveMass();
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

void Rigidbody::MovePosition(const Vec3& p) {
    // A second call before the step overwrites the target, so the last one wins. Until a step
    // applies it, position() still reports the old place.
    step_->hasMove = true;
    run_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    step_->hasTurn = true;
    run_->moveRotation = q;
}

Vec3 Rigidbody::position() const {
    return transform() ? transform()->position() : Vec3(0);
}

Quat Rigidbody::rotation() const {
    return transform() ? transform()->rotation() : Quat(1, 0, 0, 0);
}

Vec3 Rigidbody::pointVelocity() const {
    // For a kinematic body the public velocity field is ignored here; stepVelocity is reported
    // instead.
    return isKinematic ? step_->stepVelocity : velocity;
}

void Rigidbody::OnEnable() {
    Engine::Get().physics().Register(this);
}

void Rigidbody::OnDisable() {
    if (run_->world) run_->world->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (run_->world) run_->world->Unregister(this);
}

}  // namespace suds
