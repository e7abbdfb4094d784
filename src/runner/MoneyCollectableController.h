// MoneyCollectableController: a pick-up inside an obstacle that pays a fifth of the obstacle's health.
#pragma once

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace suds {

class MoneyCollectableController : public ComponentT<MoneyCollectableController> {
public:
    float moneyAmount = 0;
    Ref<BoxCollider> boxCollider;

    void Start() override;
    // The runner (or the runner-merge player) touched it.
    void MoneyCollected();
};

}  // namespace suds
