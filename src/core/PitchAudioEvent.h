// PitchAudioEvent: a sound whose pitch climbs while it is played in quick succession.
#pragma once

#include <vector>

#include "core/AudioEvent.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace suds {

class PitchAudioEvent : public AudioEvent {
public:
    PitchAudioEvent() { OnEnable(); }

    std::vector<AudioClipPtr> clips;
    float volume = 0.7f;
    float startPitch = 1.f;
    float endPitch = 1.4f;
    float pitchIncrease = 0.01f;
    float pitchDuration = 2.f;  // seconds without a play before the pitch falls back to startPitch

    // Puts the pitch at rest; whoever loads the asset calls it once the designer's values are in.
    void OnEnable() { currentPitch = startPitch; }
    float CurrentPitch() const { return currentPitch; }

    // Plays at the current pitch, then restarts the climb-and-reset routine on the scene's game
    // controller. Only an event owned by a std::shared_ptr climbs: the routine holds it weakly.
    void Play(AudioSource* source, Component* owner) override;

private:
    static Routine PitchRoutine(std::weak_ptr<AudioEvent> event);

    float currentPitch = 1.f;
    RoutineId pitchRoutine = 0;
    Ref<Component> pitchRoutineHost;
};

}  // namespace suds
