// The game's named sounds, all synthesised: short, soft-edged and in one key so they sit together.
#include "engine/audio/AudioClipLibrary.h"

#include <functional>

#include "engine/Log.h"

namespace suds {

namespace {

// Notes of C major, which every sound here stays in.
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kC6 = 1046.5f, kE6 = 1318.5f, kG6 = 1568.f;
constexpr float kC4 = 261.63f, kEb4 = 311.13f, kG3 = 196.f;

// Synthesises a new clip on each call; Get does the caching. A name listed in Names() needs a
// branch here, or Has would accept it while Get returns null. The braced numbers are envelopes in
// field order: attack, decay, sustain, release.
AudioClipPtr Make(const std::string& name) {
    if (name == "pop") return AudioClip::Sweep(name, 380.f, 900.f, 0.09f, {0.002f, 0.03f, 0.5f, 0.04f});
    if (name == "click")
        return AudioClip::Tone(name, 1800.f, 0.035f, {0.001f, 0.01f, 0.3f, 0.02f}, Waveform::Triangle, 0.4f);
    if (name == "cut") {
        auto swish = AudioClip::Noise(name, 0.12f, {0.005f, 0.04f, 0.4f, 0.06f}, 0.35f, 0.6f, 11);
        auto tick =
            AudioClip::Tone(name, 2400.f, 0.03f, {0.001f, 0.01f, 0.3f, 0.015f}, Waveform::Triangle, 0.3f);
        // The tick is shorter than the swish and starts with it, so the result keeps the swish's
        // 0.12 s.
        return AudioClip::Overlay(name, *swish, *tick, 0.f);
    }
    // Both notes fade to nearly zero at their ends and start from zero, so they can be butted
    // together without a click. The whole lasts 0.07 + 0.16 = 0.23 s.
    if (name == "coin") {
        auto a = AudioClip::Tone(name, kE6, 0.07f, {0.002f, 0.02f, 0.7f, 0.02f}, Waveform::Square, 0.3f);
        auto b = AudioClip::Tone(name, kG6, 0.16f, {0.002f, 0.04f, 0.6f, 0.1f}, Waveform::Square, 0.3f);
        return AudioClip::Concat(name, *a, *b);
    }
    if (name == "gem")
        return AudioClip::Chord(name, {kC6, kE6, kG6}, 0.35f, {0.003f, 0.08f, 0.4f, 0.22f}, Waveform::Sine,
                                0.5f);
    if (name == "win") {
        auto clip =
            AudioClip::Tone(name, kC5, 0.12f, {0.005f, 0.03f, 0.7f, 0.04f}, Waveform::Triangle, 0.45f);
        // Concat copies both inputs into a new clip before `clip` is reassigned, so reading the
        // old one here is fine. Three notes and the closing chord add up to 3 * 0.12 + 0.5 = 0.86
        // s.
        clip = AudioClip::Concat(
            name, *clip,
            *AudioClip::Tone(name, kE5, 0.12f, {0.005f, 0.03f, 0.7f, 0.04f}, Waveform::Triangle, 0.45f));
        clip = AudioClip::Concat(
            name, *clip,
            *AudioClip::Tone(name, kG5, 0.12f, {0.005f, 0.03f, 0.7f, 0.04f}, Waveform::Triangle, 0.45f));
        return AudioClip::Concat(name, *clip,
                                 *AudioClip::Chord(name, {kC5, kE5, kG5, kC6}, 0.5f,
                                                   {0.005f, 0.1f, 0.6f, 0.3f}, Waveform::Triangle, 0.5f));
    }
    if (name == "fail") {
        auto a =
            AudioClip::Sweep(name, kEb4, kC4, 0.25f, {0.01f, 0.05f, 0.7f, 0.08f}, Waveform::Triangle, 0.45f);
        // Starts on the pitch where the first glide ends, so the two are heard as one fall. The
        // wave's phase restarts at the join, where the envelopes hold the gain near zero.
        auto b =
            AudioClip::Sweep(name, kC4, kG3, 0.4f, {0.01f, 0.05f, 0.7f, 0.25f}, Waveform::Triangle, 0.45f);
        return AudioClip::Concat(name, *a, *b);
    }
    if (name == "pour") return AudioClip::Noise(name, 0.6f, {0.08f, 0.1f, 0.7f, 0.2f}, 0.3f, 0.08f, 23);
    if (name == "splash") {
        auto hiss = AudioClip::Noise(name, 0.35f, {0.003f, 0.08f, 0.35f, 0.2f}, 0.45f, 0.25f, 31);
        auto plop = AudioClip::Sweep(name, 700.f, 220.f, 0.12f, {0.002f, 0.03f, 0.5f, 0.06f});
        return AudioClip::Overlay(name, *hiss, *plop, 0.f);
    }
    // Attack and decay end at 0.23 s, exactly where the 0.17 s release begins, so the sound swells
    // and fades with no hold.
    if (name == "whoosh") return AudioClip::Noise(name, 0.4f, {0.18f, 0.05f, 0.8f, 0.17f}, 0.35f, 0.15f, 43);
    return nullptr;
}

}  // namespace

const std::vector<std::string>& AudioClipLibrary::Names() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> kNames = {"pop", "click", "cut",  "coin",   "gem",
                                                    "win", "fail",  "pour", "splash", "whoosh"};
    return kNames;
}

// Also true for a built-in name whose clip has not been generated yet; asking does not generate
// it.
bool AudioClipLibrary::Has(const std::string& name) const {
    if (clips_.count(name)) return true;
    for (const auto& n : Names())
        if (n == name) return true;
    return false;
}

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) {
        LogError("AudioClipLibrary: tried to add a null clip; ignored.");
        return;
    }
    // The key is read before the pointer is moved, as std::move is only a cast until the
    // assignment runs. Get looks in this map first, so a clip added under a built-in name takes
    // its place.
    clips_[clip->name()] = std::move(clip);
}

AudioClipPtr AudioClipLibrary::Get(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    AudioClipPtr clip = Make(name);
    // A failure is not stored, so each request for an unknown name logs again.
    if (!clip) {
        LogWarning("AudioClipLibrary: no sound named \"" + name + "\".");
        return nullptr;
    }
    clips_[name] = clip;
    return clip;
}

}  // namespace suds
