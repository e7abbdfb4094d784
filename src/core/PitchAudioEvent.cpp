// PitchAudioEvent: the play step and the routine that raises the pitch and later resets it.
#include "core/PitchAudioEvent.h"

#include <algorithm>

#include "core/GameController.h"
#include "engine/audio/AudioSource.h"

namespace suds {

void PitchAudioEvent::Play(AudioSource* source, Component* /*owner*/) {
    if (clips.empty()) return;
    if (!source) {
        LogWarning("PitchAudioEvent \"" + name + "\": no sound source to play on; skipped");
        return;
    }
    // One clip needs no draw: a sound must not shift the game's seeded random sequence.
    source->clip = clips.size() == 1 ? clips[0] : clips[GetRandom().Range(0, static_cast<int>(clips.size()))];
    source->volume = volume;
    source->pitch = currentPitch;
    source->Play();

    if (Component* host = pitchRoutineHost.Get()) host->StopRoutine(pitchRoutine);
    pitchRoutine = 0;
    pitchRoutineHost = nullptr;
    GameController* host = GameController::instance.Get();
    std::weak_ptr<AudioEvent> self = weak_from_this();
    if (!host || self.expired()) {
        LogWarning("PitchAudioEvent \"" + name +
                   "\": no game controller (or not a shared asset); pitch stays");
        return;
    }
    pitchRoutineHost = host;
    pitchRoutine = host->StartRoutine(PitchRoutine(std::move(self)));
}

Routine PitchAudioEvent::PitchRoutine(std::weak_ptr<AudioEvent> event) {
    float duration = 0;
    {
        // The strong pointer lives only in this block, so the wait does not keep the asset alive.
        auto e = std::static_pointer_cast<PitchAudioEvent>(event.lock());
        if (!e) co_return;
        // With the default values, quick plays sound at 1, 1.01, 1.02 and so on, capped at 1.4.
        e->currentPitch = std::min(e->currentPitch + e->pitchIncrease, e->endPitch);
        duration = e->pitchDuration;
    }
    co_await Wait(duration);
    auto e = std::static_pointer_cast<PitchAudioEvent>(event.lock());
    if (!e) co_return;
    e->pitchRoutine = 0;
    e->pitchRoutineHost = nullptr;
    e->currentPitch = e->startPitch;
}

}  // namespace suds
