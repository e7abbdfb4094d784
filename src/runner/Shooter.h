// Shooter: fires soap blobs forward from a carried dispenser, at a rate and range the upgrades raise.
#pragma once

#include <memory>
#include <vector>

#include "core/ClampVariable.h"
#include "engine/Engine.h"
#include "engine/util/ObjectPool.h"
#include "runner/Throwable.h"

namespace suds {

class Shooter : public ComponentT<Shooter> {
public:
    float fireRate = 0;
    float range = 0;
    float power = 0;
    float throwableSpeed = 0;
    std::shared_ptr<ClampVariable> fireRateLimits, rangeLimits, powerLimits;
    std::vector<Color> shootColors;
    Ref<GameObject> dispenser, dispenserHead;
    float dispenserPos = 0, posY = 0;
    float shootAmount = 1;
    RunState<ObjectPool<Throwable>*> throwablePool;
    float shootTimer = 0;
    bool canShoot = false;
    int colorIndex = 0;

    // Seconds between two shots: 1 / 1.1^fireRate.
    static float FireInterval(float fireRate);
    // Throwables in flight at once when firing at `fireRate` with `range` and `throwableSpeed`: the
    // flight time times the shots per second, plus a margin. A value that is not a number counts as 0;
    // a range or speed of 0 or below means a flight that ends at once.
    static int ThrowablesInFlight(float fireRate, float range, float throwableSpeed);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetVariablesWithLimits();
    void Shoot();

private:
    void OnFireRateUpgraded(float amount);
    void OnRangeUpgraded(float amount);
    void OnAmountUpgraded(float amount);
    void OnShootStart(GameObject* startedDispenser, GameObject* head, int soapColorIndex);
    void OnShootEnd();
    void Recoil();
    void ShootWithTimer();
    void FillPool();
};

}  // namespace suds
