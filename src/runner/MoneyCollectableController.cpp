// MoneyCollectableController: the amount and the pick-up.
#include "runner/MoneyCollectableController.h"

#include "core/RunnerGameController.h"
#include "runner/ObstacleController.h"

namespace suds {

void MoneyCollectableController::Start() {
    boxCollider = GetComponent<BoxCollider>();
    // The pick-up has to be a direct child of the obstacle, as no higher ancestor is searched.
    Transform* parent = transform()->parent();
    auto* obstacle = parent ? parent->gameObject()->GetComponent<ObstacleController>() : nullptr;
    if (!obstacle) {
        LogError("MoneyCollectableController on \"" + name() +
                 "\": no ObstacleController on its parent; it pays 0");
        return;
    }
    // Read once: a maxHealth of 50 gives 10, and a later change of the obstacle's health does not
    // reach this amount.
    moneyAmount = obstacle->maxHealth / 5;
}

void MoneyCollectableController::MoneyCollected() {
    // The collider goes off first, so the same pick-up does not trigger a second payment.
    if (BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
    RunnerGameController* rgc = RunnerGameController::instance.Get();
    if (GameController* gc = GameController::instance.Get())
        gc->Collect(gameObject(), moneyAmount, true, true);
    if (rgc && rgc->collectableSound) rgc->collectableSound->Play(rgc->audioSource.Get(), this);
}

}  // namespace suds
