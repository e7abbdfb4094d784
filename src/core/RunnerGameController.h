// RunnerGameController: the game controller of the runner and fridge scenes, with their sound events.
#pragma once

#include <memory>

#include "core/AudioEvent.h"
#include "core/GameController.h"

namespace suds {

class RunnerGameController : public ComponentT<RunnerGameController, GameController> {
public:
    static inline Ref<RunnerGameController> instance;

    std::shared_ptr<AudioEvent> collectableSound;
    std::shared_ptr<AudioEvent> shootSound;
    std::shared_ptr<AudioEvent> obstacleSound;
    std::shared_ptr<AudioEvent> cutSoapSound;
    std::shared_ptr<AudioEvent> fillingDispenserSound;
    std::shared_ptr<AudioEvent> putDishesSound;
    std::shared_ptr<AudioEvent> positiveGateSound;
    std::shared_ptr<AudioEvent> negativeGateSound;
    std::shared_ptr<AudioEvent> incrementalSound;
    std::shared_ptr<AudioEvent> upgradeSound;

    void Awake() override {
        GameController::Awake();
        // A duplicate has removed itself and must not take over the runner instance.
        if (!isDuplicate()) instance = this;
    }
};

}  // namespace suds
