// ThrowablePoolManager: the pool's callbacks and the return of finished throwables.
#include "runner/ThrowablePoolManager.h"

#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/tween/Tweens.h"

namespace suds {

void ThrowablePoolManager::Awake() {
    ObjectPool<Throwable>::Settings settings;
    settings.collectionCheck = true;
    settings.defaultCapacity = startCapacity;
    settings.maxSize = maxCapacity;
    ThrowablePool = ObjectPool<Throwable>([this] { return CreateThrowable(); },
                                          [this](Throwable* t) { OnTakeThrowableFromPool(t); },
                                          [this](Throwable* t) { OnReturnThrowableToPool(t); },
                                          [this](Throwable* t) { OnDestroyThrowable(t); }, settings);
}

void ThrowablePoolManager::OnEnable() {
    Throwable::OnMovementCompleted.Add(this, &ThrowablePoolManager::ReturnObjectToPool);
}

void ThrowablePoolManager::OnDisable() {
    Throwable::OnMovementCompleted.Remove(this, &ThrowablePoolManager::ReturnObjectToPool);
}

void ThrowablePoolManager::Update() {
    InactiveCount = ThrowablePool.CountInactive();
    ActiveCount = ThrowablePool.CountActive();
}

Throwable* ThrowablePoolManager::CreateThrowable() {
    GameObject* prefab = ThrowablePrefab.Get();
    if (!prefab) {
        LogError("ThrowablePoolManager on \"" + name() + "\": ThrowablePrefab is not set");
        return nullptr;
    }
    GameObject* copy = Instantiate(prefab, transform());
    auto* t = copy ? copy->GetComponent<Throwable>() : nullptr;
    if (!t) {
        LogError("ThrowablePoolManager on \"" + name() + "\": ThrowablePrefab has no Throwable");
        if (copy) Destroy(copy);
        return nullptr;
    }
    t->SetPool(&ThrowablePool);
    WombixSDK::Wombix::VibrateSoft();
    return t;
}

void ThrowablePoolManager::OnTakeThrowableFromPool(Throwable* t) {
    t->gameObject()->SetActive(true);
    WombixSDK::Wombix::VibrateSoft();
    t->InPool = false;
}

void ThrowablePoolManager::OnReturnThrowableToPool(Throwable* t) {
    t->gameObject()->SetActive(false);
    Tweens::Kill(t->transform());
    t->StopFlight();
    t->InPool = true;
}

void ThrowablePoolManager::OnDestroyThrowable(Throwable* t) {
    WombixExtensions::WX_Print(t->gameObject()->name() + " destroyed because max number of objects reached.");
    Destroy(t->gameObject());
}

void ThrowablePoolManager::ReturnObjectToPool(Throwable* t, ObjectPool<Throwable>* pool) {
    if (pool != &ThrowablePool || !t) return;
    ThrowablePool.Return(t);
}

}  // namespace suds
