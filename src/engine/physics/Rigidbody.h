// Rigidbody: a body the physics world moves with velocity, forces and gravity, or a kinematic one.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/util/RunState.h"

namespace suds {

class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, mass-dependent: velocity += force * step / mass
    Acceleration,    // continuous, ignores mass: velocity += acceleration * step
    Impulse,         // at once, mass-dependent: velocity += impulse / mass
    VelocityChange,  // at once, ignores mass: velocity += change
};

// World axes a body may not move along or turn about.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                             static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}
// True when every flag of `flags` is set in `c`.
constexpr bool HasConstraint(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (c & flags) == flags;
}

// A body starts on a cache line: what a step reads of a kinematic body (isKinematic, sweepTriggers
// and the motion it gathered) then takes one line.
class alignas(64) Rigidbody : public ComponentT<Rigidbody> {
public:
    // A copy (Instantiate) keeps the settings and the motion but no pending forces or moves.
    ~Rigidbody() override;

    bool isKinematic = false;  // moved only by MovePosition / the transform; pushes, isn't pushed
    // For fast movers (a thrown blob): each step also casts the body's colliders as spheres from
    // where they were at the last step, so a trigger passed through between two steps still
    // reports its enter (and its exit on the next step), in the order the path meets them.
    bool sweepTriggers = false;

private:
    friend class PhysicsWorld;
    // What every step reads and writes of a body, kinematic or not, beside the two flags above on
    // the body's first line after the component's own; a copy starts without any of it.
    struct StepState {
        bool hasMove = false;
        bool hasTurn = false;
        bool hasLastPosition = false;
        Vec3 lastPosition{0, 0, 0};  // where the body was at the start of the last step
        Vec3 stepVelocity{0, 0, 0};
        Vec3 force{0, 0, 0};  // accumulated for the next step, already divided by mass
        Vec3 torque{0, 0, 0};
    };
    RunState<StepState> step_;

public:
    bool useGravity = true;
    float mass = 1;  // a mass that isn't a positive number is logged and read as 1
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    Vec3 velocity{0, 0, 0};         // world units per second
    Vec3 angularVelocity{0, 0, 0};  // radians per second about each world axis
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` at the next physics step (a kinematic body reports the move
    // as its velocity to the bodies it touches).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    Vec3 position() const;
    Quat rotation() const;
    // The velocity the body moved with in the last step (for a kinematic body, from its moves).
    Vec3 pointVelocity() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveMass();
    // The rest of what the body gathered while running; a copy starts without any of it.
    struct RunData {
        bool warnedMass = false;
        Vec3 movePosition{0, 0, 0};
        Quat moveRotation{1, 0, 0, 0};
        PhysicsWorld* world = nullptr;
        int slot = -1;
    };
    RunState<RunData> run_;
};

}  // namespace suds
