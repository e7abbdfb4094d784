// MergeGateGameController: the game controller of the merge-gate mode, with the gate sounds.
#pragma once

#include <memory>

#include "core/AudioEvent.h"
#include "core/GameController.h"

namespace suds {

class MergeGateGameController : public ComponentT<MergeGateGameController, GameController> {
public:
    static inline Ref<MergeGateGameController> instance;

    std::shared_ptr<AudioEvent> gateSelectSound;
    std::shared_ptr<AudioEvent> gateDropSound;

    void Awake() override;
    // Plays one of the sounds on the controller's audio source; a missing sound or source plays nothing.
    void Play(const std::shared_ptr<AudioEvent>& sound);
};

}  // namespace suds
