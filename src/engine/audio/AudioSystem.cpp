// Audio system: advances playing sources in real time and mixes them for the front end.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/audio/AudioSource.h"

namespace suds {

// Leaves a source that is already listed where it is, so it is mixed once and keeps its place in
// the start order.
void AudioSystem::Register(AudioSource* s) {
    if (!s) return;
    for (const auto& r : sources_)
        if (r.Get() == s) return;
    sources_.emplace_back(s);
}

void AudioSystem::CountStart(const std::string& name) {
    if (auto it = starts_.find(name); it != starts_.end()) {
        ++it->second;
        return;
    }
    starts_.emplace(name, 1);
}

// remove_if keeps the survivors in order, which PlayingSources relies on. A source dropped here
// has to be registered again to be heard.
void AudioSystem::Compact() {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); }),
                   sources_.end());
}

void AudioSystem::Update(float unscaledDt) {
    // Snapshot: nothing here plays sounds, but a source may be destroyed between frames.
    for (const auto& r : sources_)
        if (AudioSource* s = r.Get()) s->Advance(unscaledDt);
    // Runs after the advance, so sources whose last voice just ended leave in the same frame.
    Compact();
}

void AudioSystem::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) return;
    // Cleared before the rate check, so a bad rate still yields silence, not stale samples.
    std::fill(out, out + frames, 0.f);
    if (sampleRate <= 0) {
        LogError("AudioSystem::Mix: sample rate " + std::to_string(sampleRate) +
                 " is not positive; silence.");
        return;
    }
    float global = math::Clamp01(volume);
    for (const auto& r : sources_) {
        AudioSource* s = r.Get();
        // Mute skips only the mixing; Update still advances the source.
        if (!s || s->mute) continue;
        s->MixInto(out, frames, sampleRate, math::Clamp01(s->volume) * global);
    }
    // Clamped after summing: two samples of 0.8 add to 1.6 and come out as 1.
    for (int i = 0; i < frames; ++i) out[i] = math::Clamp(out[i], -1.f, 1.f);
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
    std::vector<AudioSource*> out;
    // Checked again because a source may have stopped since the last Compact.
    for (const auto& r : sources_)
        if (AudioSource* s = r.Get(); s && s->isPlaying()) out.push_back(s);
    return out;
}

int AudioSystem::playingCount() const {
    return static_cast<int>(PlayingSources().size());
}

}  // namespace suds
