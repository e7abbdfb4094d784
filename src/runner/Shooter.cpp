// Shooter: shooting start and end, limits, the timer and a shot with its recoil.
#include "runner/Shooter.h"

#include "cleaning/DispenserController.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "runner/PlayerController.h"
#include "runner/ThrowablePoolManager.h"

namespace suds {

namespace {
void ClampTo(float& value, const std::shared_ptr<ClampVariable>& limits) {
    if (limits) value = math::Clamp(value, limits->MinValue, limits->MaxValue);
}

// Moves `t` to local y `down` and back to `rest`, 0.1 s each way; the tweens die with `link`.
void Dip(Transform* t, float down, float rest, GameObject* link) {
    if (!t) return;
    Tweens::LocalMoveY(t, down, 0.1f).SetLink(link).OnComplete([t, rest] {
        Tweens::LocalMoveY(t, rest, 0.1f);
    });
}
}  // namespace

float Shooter::FireInterval(float rate) {
    return 1.f / std::pow(1.1f, rate);
}

void Shooter::Start() {
    auto* manager = GetComponent<ThrowablePoolManager>();
    if (!manager) {
        LogError("Shooter on \"" + name() + "\": no ThrowablePoolManager beside it; it cannot shoot");
        return;
    }
    throwablePool = &manager->ThrowablePool;
}

void Shooter::OnEnable() {
    PlayerController::OnFireRateUpgraded.Add(this, &Shooter::OnFireRateUpgraded);
    PlayerController::OnRangeUpgraded.Add(this, &Shooter::OnRangeUpgraded);
    PlayerController::OnAmountUpgraded.Add(this, &Shooter::OnAmountUpgraded);
    PlayerController::OnShootStart.Add(this, &Shooter::OnShootStart);
    PlayerController::OnShootEnd.Add(this, &Shooter::OnShootEnd);
}

void Shooter::OnDisable() {
    PlayerController::OnFireRateUpgraded.Remove(this, &Shooter::OnFireRateUpgraded);
    PlayerController::OnRangeUpgraded.Remove(this, &Shooter::OnRangeUpgraded);
    PlayerController::OnAmountUpgraded.Remove(this, &Shooter::OnAmountUpgraded);
    PlayerController::OnShootStart.Remove(this, &Shooter::OnShootStart);
    PlayerController::OnShootEnd.Remove(this, &Shooter::OnShootEnd);
}

void Shooter::OnFireRateUpgraded(float amount) {
    fireRate += amount;
}
void Shooter::OnRangeUpgraded(float amount) {
    range += amount;
}
void Shooter::OnAmountUpgraded(float amount) {
    shootAmount += amount;
}
void Shooter::OnShootEnd() {
    canShoot = false;
}

void Shooter::OnShootStart(GameObject* startedDispenser, GameObject* head, int soapColorIndex) {
    Transform* parent = transform()->parent();
    if (!startedDispenser || !parent || parent->gameObject() != startedDispenser) return;
    colorIndex = soapColorIndex;
    auto* level = startedDispenser->GetComponent<DispenserController>();
    const float dispenserIndex = level ? static_cast<float>(level->dispenserIndex) : 0.f;
    fireRate += dispenserIndex + 0.8f;
    range += dispenserIndex + 0.8f;
    dispenser = startedDispenser;
    dispenserHead = head;
    dispenserPos = startedDispenser->transform()->localPosition().y;
    posY = head ? head->transform()->localPosition().y : 0;
    canShoot = true;
}

void Shooter::SetVariablesWithLimits() {
    ClampTo(power, powerLimits);
    ClampTo(range, rangeLimits);
    ClampTo(fireRate, fireRateLimits);
}

void Shooter::Update() {
    ShootWithTimer();
}

void Shooter::ShootWithTimer() {
    if (!canShoot) return;
    SetVariablesWithLimits();
    if (shootTimer >= FireInterval(fireRate)) {
        Shoot();
        shootTimer = 0;
    } else {
        shootTimer += GetTime().deltaTime;
    }
}

void Shooter::Shoot() {
    ObjectPool<Throwable>* pool = throwablePool.get();
    Throwable* t = pool ? pool->Take() : nullptr;
    if (!t) return;
    if (colorIndex >= 0 && colorIndex < static_cast<int>(shootColors.size())) {
        GameObject* blob = t->shoot.Get();
        if (auto* r = blob ? blob->GetComponent<MeshRenderer>() : nullptr)
            r->material()->color = shootColors[colorIndex];
    } else {
        LogError("Shooter on \"" + name() + "\": colorIndex " + std::to_string(colorIndex) +
                 " is outside shootColors; the blob keeps its colour");
    }
    t->amount = shootAmount;
    SetVariablesWithLimits();
    Recoil();
    Vec3 from = transform()->position();
    t->MoveTowards(from, from + transform()->forward() * range, throwableSpeed, power, Ease::Linear, false);
}

void Shooter::Recoil() {
    if (GameObject* d = dispenser.Get())
        Dip(d->transform(), dispenserPos - 0.05f, dispenserPos, gameObject());
    if (GameObject* h = dispenserHead.Get()) Dip(h->transform(), posY - 0.1f, posY, gameObject());
}

}  // namespace suds
