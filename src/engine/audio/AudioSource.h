// AudioSource: plays clips on an object; the audio system advances it in real time and mixes it.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/util/RunState.h"

namespace suds {

class AudioSource : public ComponentT<AudioSource> {
public:
    // A template copy takes the settings, not what the original was playing.
    AudioSource() = default;

    AudioClipPtr clip;
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback rate; kept within kMinPitch..kMaxPitch when played
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the object becomes active
    bool mute = false;

    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.f;

    // Plays `clip` from its start (restarting it when already playing); no clip is logged and ignored.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `c` once over whatever is playing, at volume x `volumeScale`.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.f);

    // True while the clip or a one-shot has samples left at the current pitch (always for a loop).
    bool isPlaying() const;
    // Seconds into the clip (wrapped for a loop).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A playing sound: its read position in clip samples, for the audio system.
    struct Voice {
        AudioClipPtr clip;
        double position = 0;   // where game time says it is
        double mixCursor = 0;  // where the mixer has read to
        float volumeScale = 1.f;
        bool loop = false;
        // A restarted clip fades out from where it was instead of stopping dead (which clicks):
        // silent from clip position fadeEnd on, when fadeEnd is set (>= 0).
        double fadeEnd = -1;
    };
    // Length of that fade, seconds.
    static constexpr double kRestartFade = 0.012;
    const std::vector<Voice>& voices() const { return *voices_; }

private:
    friend class AudioSystem;
    float EffectivePitch() const;
    void Register();
    void CountStart(const AudioClip& c);
    // Moves every voice on by `dt` real seconds and drops the ones that have ended.
    void Advance(float dt);
    // Adds `frames` samples at `rate` into `out`, scaled by `gain`.
    void MixInto(float* out, int frames, int rate, float gain);

    RunState<std::vector<Voice>> voices_;  // the clip (when playing) first, then one-shots
    RunState<bool> clipPlaying_ = false;
};

}  // namespace suds
