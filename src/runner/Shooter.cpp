// Shooter: shooting start and end, limits, the timer and a shot with its recoil.
#include "runner/Shooter.h"

#include "cleaning/DispenserController.h"

#include <algorithm>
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

int Shooter::ThrowablesInFlight(float rate, float flightRange, float speed) {
    // One for a throwable that lands in the frame of a shot (it is back in the pool only after the
    // shot took one), one for rounding.
    constexpr int kMargin = 2;
    constexpr double kMost = 1e6;  // far above any pool's maximum size
    // The game runs at 60 frames per second and a shooter fires at most once a frame.
    constexpr double kMostShotsPerSecond = 60;
    if (!(flightRange > 0) || !(speed > 0)) return kMargin;
    const double seconds = static_cast<double>(flightRange) / static_cast<double>(speed);
    const double perSecond =
        std::isnan(rate) ? 1.0 : std::min(std::pow(1.1, static_cast<double>(rate)), kMostShotsPerSecond);
    const double inFlight = std::ceil(seconds * perSecond);
    if (!(inFlight < kMost)) return static_cast<int>(kMost);
    return static_cast<int>(inFlight) + kMargin;
}

void Shooter::Start() {
    auto* manager = GetComponent<ThrowablePoolManager>();
    if (!manager) {
        LogError("Shooter on \"" + name() + "\": no ThrowablePoolManager beside it; it cannot shoot");
        return;
    }
    throwablePool = &manager->ThrowablePool;
    if (canShoot) FillPool();
}

// The pool gets up front every throwable this shooter can have in flight at the top of its limits (the
// values themselves where there is no limit), so that no shot creates one.
void Shooter::FillPool() {
    auto* manager = GetComponent<ThrowablePoolManager>();
    if (!manager) return;
    auto highest = [](float value, const std::shared_ptr<ClampVariable>& limits) {
        return limits ? std::max(limits->MinValue, limits->MaxValue) : value;
    };
    manager->CreateUpFront(
        ThrowablesInFlight(highest(fireRate, fireRateLimits), highest(range, rangeLimits), throwableSpeed));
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
    FillPool();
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
