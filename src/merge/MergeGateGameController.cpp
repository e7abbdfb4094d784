// MergeGateGameController: registers the mode's instance and plays the gate sounds.
#include "merge/MergeGateGameController.h"

namespace suds {

void MergeGateGameController::Awake() {
    GameController::Awake();
    if (!isDuplicate()) instance = this;
}

void MergeGateGameController::Play(const std::shared_ptr<AudioEvent>& sound) {
    AudioSource* source = audioSource.Get();
    if (sound && source) sound->Play(source, this);
}

}  // namespace suds
