// Audio data: the global volume, the clip library and the playing sources a front end mixes.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioClipLibrary.h"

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

    // Used by AudioSource.
    void Register(AudioSource* s);
    // Used by AudioSource: one more start of the clip named `name`.
    void CountStart(const std::string& name);

    // How often each clip was started (Play or PlayOneShot) since the counter was last cleared; the
    // designer tools read it per level.
    const std::map<std::string, long long, std::less<>>& startsByName() const { return starts_; }
    void ClearStarts() { starts_.clear(); }
    // Starts of one clip; 0 for a name never played.
    long long StartsOf(std::string_view name) const {
        auto it = starts_.find(name);
        return it == starts_.end() ? 0 : it->second;
    }

private:
    void Compact();
    std::vector<Ref<AudioSource>> sources_;
    AudioClipLibrary clips_;
    std::map<std::string, long long, std::less<>> starts_;
};

}  // namespace suds
