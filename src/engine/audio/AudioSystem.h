// Audio data: the global volume, the clip library and the playing sources a front end mixes.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SoundStartCounter.h"

namespace suds {

class AudioSource;

class AudioSystem {
public:
    float volume = 1.f;  // global volume 0..1

    // Called by the engine once per frame with real seconds: advances every playing source.
    void Update(float unscaledDt);

    // Writes `frames` mono samples at `sampleRate` into `out` (overwriting it): every playing source
    // at its volume x the global volume, resampled by its pitch, clamped to -1..1. Call it on the
    // engine's thread, between frames.
    void Mix(float* out, int frames, int sampleRate);

    AudioClipLibrary& clips() { return clips_; }
    // Shortcut for clips().Get(name).
    AudioClipPtr Clip(const std::string& name) { return clips_.Get(name); }

    // Sources with something to play, in the order they started.
    std::vector<AudioSource*> PlayingSources() const;
    int playingCount() const;

    // Every start of a clip (Play or PlayOneShot), by the clip's name.
    SoundStartCounter& starts() { return starts_; }
    const SoundStartCounter& starts() const { return starts_; }

    // Used by AudioSource.
    void Register(AudioSource* s);

private:
    void Compact();
    std::vector<Ref<AudioSource>> sources_;
    AudioClipLibrary clips_;
    SoundStartCounter starts_;
};

}  // namespace suds
