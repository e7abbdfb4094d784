// ThrowablePoolManager: the pool's callbacks and the return of finished throwables.
#include "runner/ThrowablePoolManager.h"

#include <algorithm>
#include <vector>

#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/tween/Tweens.h"

namespace suds {

// Builds one object pool whose callbacks create, activate, deactivate and destroy throwables, and
// sends finished ones back to it. The end of a flight is reported through a static event heard by
// each enabled manager, so the handler keeps only reports that carry the address of its own pool.
// Awake has to run before anything takes from the pool or fills it in advance. The
// creatingUpFront_ flag is shared by the batch fill and the callbacks, which stay silent while it
// is set.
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

void ThrowablePoolManager::CreateUpFront(int count) {
    const int target = std::min(count, maxCapacity);
    const int before = ThrowablePool.CountAll();
    if (before >= target) return;
    std::vector<Throwable*> batch;
    creatingUpFront_ = true;
    while (ThrowablePool.CountAll() < target) {
        Throwable* t = ThrowablePool.Take();
        if (!t) break;  // logged by the create step; the pool grows with the shots instead
        // Held outside the pool until the loop ends: returned at once, it would be handed out
        // again by the next Take, and CountAll would never reach the target.
        batch.push_back(t);
    }
    // The last one returned is the first taken: shots use the throwables in the order they were made.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) ThrowablePool.Return(*it);
    creatingUpFront_ = false;
    // Compared with the count from before the loop, so a batch cut short by a failed create still
    // vibrates if it added at least one.
    if (ThrowablePool.CountAll() > before) WombixSDK::Wombix::VibrateSoft();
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
    if (!creatingUpFront_) WombixSDK::Wombix::VibrateSoft();
    return t;
}

void ThrowablePoolManager::OnTakeThrowableFromPool(Throwable* t) {
    t->gameObject()->SetActive(true);
    if (!creatingUpFront_) WombixSDK::Wombix::VibrateSoft();
    t->InPool = false;
}

void ThrowablePoolManager::OnReturnThrowableToPool(Throwable* t) {
    t->gameObject()->SetActive(false);
    // Cleans up what would otherwise carry over to the next shot: tweens on the transform and a
    // flight still in progress. StopFlight raises no completion event, so a return does not
    // trigger a second one.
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
