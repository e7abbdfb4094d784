// Throwable: one soap blob: flies from the shooter to its range, pulses, and hits gates, stackables, dirty
// plates and end-game obstacles; it belongs to the pool of the shooter that fired it.
#pragma once

#include "engine/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/util/ObjectPool.h"
#include "engine/util/RunState.h"

namespace suds {

class Throwable : public ComponentT<Throwable> {
public:
    using Pool = ObjectPool<Throwable>;

    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kPulseInterval = 0.12f;

    float damage = 0;
    float amount = 1;
    Ref<GameObject> particle;  // the hit burst; a child of the throwable until it first plays
    bool InPool = false;
    RunState<Pool*> throwablePool;  // identifies the pool; never used to reach it
    Ref<GameObject> shoot;          // the blob mesh: blend shape 0 pulses, its colour is the soap's
    float blendTime = 0.1f;
    float blendValue = 100;

    // The flight ended or the throwable hit something that consumes it.
    static inline Event<Throwable*, Pool*> OnMovementCompleted;

    float Damage() const { return damage; }
    void SetPool(Pool* pool);
    // Flies from `startPos` to `endPos` at `speed` units per second.
    void MoveTowards(Vec3 startPos, Vec3 endPos, float speed, float damage, Ease easeType,
                     bool shouldKillTweens);
    void MoveTowards(Vec3 startPos);
    // Ends the flight where it is, without raising anything (the pool took it back).
    void StopFlight();
    bool IsFlying() const { return flight_->active; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    struct Flight {
        bool active = false;
        Vec3 from{0}, to{0};
        float duration = 0, elapsed = 0;
        Ease ease = Ease::Linear;
    };
    struct Pulse {
        bool active = false;
        float from = 0, to = 0, elapsed = 0;
    };
    void StepFlight(float dt);
    void StepPulse(float dt);
    void Particle();
    void PlayShootSound();
    void Completed();

    RunState<Flight> flight_;
    RunState<Pulse> pulse_;
};

}  // namespace suds
