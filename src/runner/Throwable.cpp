// Throwable: flight, blob pulse and hits. Flight and pulse are stepped here rather than by tweens: blobs
// fly by the dozen, and this keeps a shot free of allocations.
#include "runner/Throwable.h"

#include <algorithm>
#include <cmath>

#include "cleaning/DirtyObjectController.h"

#include "core/RunnerGameController.h"
#include "core/WombixExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "runner/GateController.h"
#include "runner/IStackable.h"
#include "runner/ObstacleController.h"

namespace suds {

void Throwable::Awake() {
    // A blob covers more than a thin gate in one physics step; its body sweeps so that no trigger
    // on its path is missed.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->sweepTriggers = true;
    } else {
        LogWarning("Throwable \"" + name() + "\" has no Rigidbody; it will hit nothing");
    }
    // The hit burst stays off until the first hit; its room is made now, with the throwable, so that
    // the hit allocates nothing.
    if (GameObject* burst = particle.Get())
        if (auto* ps = burst->GetComponent<ParticleSystem>()) ps->ReserveParticles();
}

void Throwable::SetPool(Pool* pool) {
    throwablePool = pool;
    InPool = true;
}

void Throwable::MoveTowards(Vec3 startPos, Vec3 endPos, float speed, float damageAmount, Ease easeType,
                            bool shouldKillTweens) {
    if (shouldKillTweens) Tweens::Kill(transform());
    damage = damageAmount;
    transform()->SetPosition(startPos);
    Flight& f = flight_;
    f.from = startPos;
    f.to = endPos;
    f.ease = easeType;
    f.elapsed = 0;
    float distance = math::Distance(startPos, endPos);
    f.duration = speed > 0 ? distance / speed : 0;
    if (!(speed > 0))
        LogError("Throwable \"" + name() + "\": throwableSpeed must be above 0; it lands at once");
    f.active = true;
}

void Throwable::MoveTowards(Vec3 /*startPos*/) {}

void Throwable::StopFlight() {
    flight_->active = false;
    pulse_->active = false;
}

void Throwable::Update() {
    float dt = GetTime().deltaTime;
    StepPulse(dt);
    StepFlight(dt);
}

void Throwable::StepFlight(float dt) {
    Flight& f = flight_;
    if (!f.active) return;
    f.elapsed += dt;
    float t = f.duration > 0 ? std::min(f.elapsed / f.duration, 1.f) : 1.f;
    transform()->SetPosition(math::Lerp(f.from, f.to, Evaluate(f.ease, t)));
    if (t < 1.f) return;
    f.active = false;
    Completed();
}

void Throwable::StepPulse(float dt) {
    blendTime -= dt;
    Pulse& p = pulse_;
    auto* mesh = shoot ? shoot->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (blendTime < 0) {
        blendTime = kPulseInterval;
        p.active = mesh != nullptr;
        p.from = mesh ? mesh->GetBlendShapeWeight(0) : 0;
        p.to = blendValue;
        p.elapsed = 0;
        return;  // like a tween, the pulse moves from the next frame on
    }
    if (!p.active || !mesh) return;
    p.elapsed += dt;
    float t = std::min(p.elapsed / kPulseSeconds, 1.f);
    float w = math::Lerp(p.from, p.to, Evaluate(Ease::OutQuad, t));
    mesh->SetBlendShapeWeight(0, w);
    if (w >= 100) blendValue = 0;
    if (w <= 0) blendValue = 100;
    if (t >= 1.f) p.active = false;
}

void Throwable::Completed() {
    OnMovementCompleted.Raise(this, throwablePool.get());
}

void Throwable::Particle() {
    GameObject* burst = particle.Get();
    if (!burst) return;
    burst->transform()->SetParent(nullptr, true);
    burst->transform()->SetPosition(transform()->position());
    burst->SetActive(true);
    if (auto* ps = burst->GetComponent<ParticleSystem>()) ps->Play();
}

void Throwable::PlayShootSound() {
    if (RunnerGameController* rgc = RunnerGameController::instance.Get())
        WombixExtensions::WX_PlaySound(rgc->shootSound);
}

void Throwable::OnTriggerEnter(Collider& other) {
    GameObject* hit = other.gameObject();
    if (hit->CompareTag("Obstacle")) {
        auto* obstacle = hit->GetComponentInParent<ObstacleController>();
        if (!obstacle || !obstacle->IsEndGameObstacle()) return;  // ordinary obstacles are flown through
        Particle();
        PlayShootSound();
        obstacle->DecreaseHealth(amount);
        Completed();
    } else if (hit->CompareTag("Gate")) {
        Particle();
        PlayShootSound();
        Completed();
        if (auto* gate = hit->GetComponentInParent<GateController>()) gate->BuffGateAmount(amount);
    } else if (hit->CompareTag("Stackable")) {
        Particle();
        PlayShootSound();
        Completed();
        if (auto* stackable = hit->GetComponentInParent<IStackable>()) stackable->Stack(1);
    } else if (hit->CompareTag("Plate")) {
        Particle();
        PlayShootSound();
        if (auto* dish = hit->GetComponentInParent<DirtyObjectController>())
            dish->Cleaning(std::isfinite(amount) ? static_cast<int>(std::clamp(amount, -1e6f, 1e6f)) : 0);
        Completed();
    }
}

}  // namespace suds
