// ThrowablePoolManager: owns one shooter's pool of throwables and takes back only its own.
#pragma once

#include "engine/Engine.h"
#include "engine/util/ObjectPool.h"
#include "engine/util/RunState.h"
#include "runner/Throwable.h"

namespace suds {

class ThrowablePoolManager : public ComponentT<ThrowablePoolManager> {
public:
    ObjectPool<Throwable> ThrowablePool;
    Ref<GameObject> ThrowablePrefab;
    int startCapacity = 10;
    int maxCapacity = 1000;
    int InactiveCount = 0;
    int ActiveCount = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Creates throwables until the pool holds `count` (at most maxCapacity), all resting in it, so that
    // later shots only take from the pool. The batch vibrates once, not once per throwable.
    void CreateUpFront(int count);

    Throwable* CreateThrowable();
    void OnTakeThrowableFromPool(Throwable* t);
    void OnReturnThrowableToPool(Throwable* t);
    void OnDestroyThrowable(Throwable* t);

private:
    void ReturnObjectToPool(Throwable* t, ObjectPool<Throwable>* pool);

    RunState<bool> creatingUpFront_;
};

}  // namespace suds
