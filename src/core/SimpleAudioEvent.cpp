// SimpleAudioEvent: picks a clip with the engine's seeded random source so replays sound the same.
#include "core/SimpleAudioEvent.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace suds {

void SimpleAudioEvent::Play(AudioSource* source, Component* /*owner*/) {
    if (clips.empty()) return;
    if (!source) {
        LogWarning("SimpleAudioEvent \"" + name + "\": no sound source to play on; skipped");
        return;
    }
    // One clip needs no draw: a sound must not shift the game's seeded random sequence.
    source->clip = clips.size() == 1 ? clips[0] : clips[GetRandom().Range(0, static_cast<int>(clips.size()))];
    source->volume = volume;
    source->pitch = pitch;
    source->Play();
}

}  // namespace suds
