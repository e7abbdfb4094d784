// Audio source: voices with read positions advanced in real time, and their share of the mix.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"

namespace suds {

namespace {
// How far the mixer may trail the game clock (seconds) before it skips ahead: enough for a front end
// that mixes once per frame, small enough that a stall never replays stale sound.
constexpr double kMaxMixLag = 0.1;

// Whether a voice still has something to play. `position` follows game time and `mixCursor`
// follows the mixer, both in samples of the clip. Empty clips are never live, which also keeps
// MixInto from indexing or wrapping over zero samples.
bool VoiceLive(const AudioSource::Voice& v) {
    if (!v.clip || v.clip->sampleCount() == 0) return false;
    // A fading tail ends once the mixer has played it, or once game time is so far past it that the
    // mixer would skip it anyway.
    if (v.fadeEnd >= 0 &&
        (v.mixCursor >= v.fadeEnd || v.position >= v.fadeEnd + kMaxMixLag * v.clip->sampleRate()))
        return false;
    return v.loop || v.position < static_cast<double>(v.clip->sampleCount());
}
}  // namespace

float AudioSource::EffectivePitch() const {
    // Only NaN differs from itself; it would slip through the clamp, so it plays at normal pitch.
    if (!(pitch == pitch)) return 1.f;
    return math::Clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::Register() {
    if (auto* e = Engine::TryGet()) e->audio().Register(this);
}

void AudioSource::CountStart(const AudioClip& c) {
    if (auto* e = Engine::TryGet()) e->audio().CountStart(c.name());
}

void AudioSource::Play() {
    if (!clip) {
        LogWarning("AudioSource on \"" + name() + "\": Play without a clip; ignored.");
        return;
    }
    // A source without an object skips this check and may play.
    if (gameObject() && !isActiveAndEnabled()) {
        LogWarning("AudioSource on \"" + name() + "\": cannot play while disabled or inactive.");
        return;
    }
    if (pitch < kMinPitch || pitch > kMaxPitch)
        LogWarning("AudioSource on \"" + name() + "\": pitch " + std::to_string(pitch) +
                   " is out of range; playing at " + std::to_string(EffectivePitch()) + ".");
    // While clipPlaying_ is set, the front voice is the clip's own; one-shots and tails sit behind
    // it. Play, Stop and Advance all keep to this.
    if (clipPlaying_ && !voices_->empty()) {
        // The old sound trails off as a short one-shot.
        Voice tail = voices_->front();
        voices_->erase(voices_->begin());
        if (VoiceLive(tail)) {
            tail.loop = false;
            const double rate = tail.clip->sampleRate();
            // From where the mixer reads next.
            tail.fadeEnd = std::max(tail.mixCursor, tail.position - kMaxMixLag * rate) + kRestartFade * rate;
            voices_->push_back(tail);
        }
    }
    voices_->insert(voices_->begin(), Voice{clip, 0, 0, 1.f, loop});
    clipPlaying_ = true;
    Register();
    CountStart(*clip);
}

// Cuts one-shots and fading tails as well, with no fade. The flag must go with the voices, or a
// later one-shot at the front would pass for the clip.
void AudioSource::Stop() {
    voices_->clear();
    clipPlaying_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) {
        LogWarning("AudioSource on \"" + name() + "\": PlayOneShot without a clip; ignored.");
        return;
    }
    if (gameObject() && !isActiveAndEnabled()) {
        LogWarning("AudioSource on \"" + name() + "\": cannot play while disabled or inactive.");
        return;
    }
    // Added at the back so the clip's voice stays in front. A negative volume becomes 0.
    voices_->push_back(Voice{c, 0, 0, std::max(0.f, volumeScale), false});
    Register();
    CountStart(*c);
}

// One-shots and fading tails count too, not just the clip.
bool AudioSource::isPlaying() const {
    return std::any_of(voices_->begin(), voices_->end(), [](const Voice& v) { return VoiceLive(v); });
}

float AudioSource::time() const {
    if (!clipPlaying_ || voices_->empty()) return 0.f;
    const Voice& v = voices_->front();
    double count = v.clip->sampleCount();
    // Positions of looping voices grow without wrapping, so they are wrapped here: 66150 in a clip
    // of 44100 samples at 44100 Hz reads as 0.5 s.
    double pos = v.loop && count > 0 ? std::fmod(v.position, count) : std::min(v.position, count);
    return static_cast<float>(pos / v.clip->sampleRate());
}

void AudioSource::OnEnable() {
    // Runs on every enable, so switching the source off and on starts the clip afresh.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Advance(float dt) {
    if (dt <= 0) return;
    if (clipPlaying_ && !voices_->empty()) voices_->front().loop = loop;  // the flag may change mid-play
    double p = EffectivePitch();
    for (Voice& v : *voices_) {
        if (v.clip) v.position += static_cast<double>(dt) * p * v.clip->sampleRate();
    }
    // Must be asked before the erase, after which the front may be a different voice. remove_if
    // keeps the order of the rest, so a live clip stays in front.
    bool clipEnded = clipPlaying_ && !voices_->empty() && !VoiceLive(voices_->front());
    voices_->erase(
        std::remove_if(voices_->begin(), voices_->end(), [](const Voice& v) { return !VoiceLive(v); }),
        voices_->end());
    if (clipEnded) clipPlaying_ = false;
}

// Adds to `out` rather than overwriting it, so several voices and sources can share the buffer.
void AudioSource::MixInto(float* out, int frames, int rate, float gain) {
    double p = EffectivePitch();
    for (Voice& v : *voices_) {
        if (!VoiceLive(v)) continue;
        const auto& s = v.clip->samples();
        const double count = static_cast<double>(s.size());
        // Clip samples per output frame: a 22050 Hz clip mixed at 44100 Hz and pitch 1 moves on by
        // 0.5.
        const double step = p * v.clip->sampleRate() / rate;
        const double lag = kMaxMixLag * v.clip->sampleRate();
        // Carries on where the last call stopped, unless that is over 0.1 s behind game time; then
        // it jumps forward.
        double cursor = std::max(v.mixCursor, v.position - lag);
        const float g = gain * v.volumeScale;
        const double fadeLength = kRestartFade * v.clip->sampleRate();
        for (int i = 0; i < frames; ++i) {
            if (!v.loop && cursor >= count) break;
            float fade = 1.f;
            if (v.fadeEnd >= 0) {
                if (cursor >= v.fadeEnd) break;
                fade = static_cast<float>((v.fadeEnd - cursor) / fadeLength);
                if (fade > 1.f) fade = 1.f;
            }
            double at = v.loop ? std::fmod(cursor, count) : cursor;
            auto i0 = static_cast<size_t>(at);
            // The neighbour after the last sample is the first one when looping, which joins the
            // ends smoothly; otherwise the last sample is held.
            size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
            float frac = static_cast<float>(at - static_cast<double>(i0));
            float a = s[i0];
            float b = i1 == i0 ? a : s[i1];
            out[i] += (a + (b - a) * frac) * g * fade;
            cursor += step;
        }
        // The next call resumes here, Play places its fade from it, and VoiceLive ends a tail by
        // it.
        v.mixCursor = cursor;
    }
}

}  // namespace suds
