// SimpleAudioEvent: one random clip of a list at a fixed volume and pitch.
#pragma once

#include <vector>

#include "core/AudioEvent.h"
#include "engine/audio/AudioClip.h"

namespace suds {

class SimpleAudioEvent : public AudioEvent {
public:
    std::vector<AudioClipPtr> clips;
    float volume = 0.7f;
    float pitch = 1.f;

    void Play(AudioSource* source, Component* owner) override;
};

}  // namespace suds
