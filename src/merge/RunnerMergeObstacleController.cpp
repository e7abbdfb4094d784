// RunnerMergeObstacleController: the weapon test and the break.
#include "merge/RunnerMergeObstacleController.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

// Compares the saved weapon level with the obstacle's strength, so weapon 3 breaks strength 3 but
// not 4, and Break then shrinks the obstacle away once.
bool RunnerMergeObstacleController::BreaksUnderEquippedWeapon() const {
    return RunnerMergeGateController::SavedInGameLevel(RunnerMergeGateController::ObjectType1) >= strength;
}

void RunnerMergeObstacleController::Break() {
    if (broken_) return;
    broken_ = true;
    // Colliders go off before the shrink, so the obstacle stops blocking at once.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
    // The callback runs later, when the object may already be gone.
    Ref<GameObject> obj = gameObject();
    Tweens::Scale(transform(), 0.f, kBreakSeconds).SetEase(Ease::InBack).OnComplete([obj] {
        if (GameObject* o = obj.Get()) Destroy(o);
    });
}

}  // namespace suds
