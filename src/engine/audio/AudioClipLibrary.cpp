// The game's named sounds, all synthesised: short, soft-edged and in one key so they sit together.
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace suds {

namespace {

// Notes of C major, which every sound here stays in.
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kA5 = 880.f, kC6 = 1046.5f, kD6 = 1174.7f,
                kE6 = 1318.5f, kG6 = 1568.f, kC7 = 2093.f;
constexpr float kC4 = 261.63f, kEb4 = 311.13f, kG3 = 196.f, kC3 = 130.81f;

// Each note its own short envelope, played one after another.
AudioClipPtr Arpeggio(const std::string& name, const std::vector<float>& notes, float noteSeconds,
                      float lastSeconds, Waveform wave, float gain) {
    // Stays null when `notes` is empty, so a caller that dereferences the result, as "win" does,
    // must pass at least one note.
    AudioClipPtr clip;
    for (size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        float len = last ? lastSeconds : noteSeconds;
        // The last note rings out over 70% of its length, the others release in 25 ms. For
        // "chime_up" that is two notes of 0.06 s and one of 0.22 s with a 0.154 s release, 0.34 s
        // in all.
        Envelope env{0.004f, 0.03f, 0.6f, last ? len * 0.7f : 0.025f};
        auto note = AudioClip::Tone(name, notes[i], len, env, wave, gain);
        clip = clip ? AudioClip::Concat(name, *clip, *note) : note;
    }
    return clip;
}

// Builds the unlevelled sound for a name, or null if none matches. The gains here weigh the layers
// of one sound against each other; Finish scales the mixed result as a whole afterwards. Envelopes
// are written in the order attack, decay, sustain, release. A sound added here needs its name in
// Names() too, or Has() denies it until Get() has made it.
AudioClipPtr Make(const std::string& name) {
    // Runner and fridge actions.
    if (name == "pop") return AudioClip::Sweep(name, 380.f, 900.f, 0.09f, {0.002f, 0.03f, 0.5f, 0.04f});
    if (name == "tap") {
        auto body =
            AudioClip::Tone(name, kG5, 0.08f, {0.003f, 0.03f, 0.4f, 0.045f}, Waveform::Triangle, 0.5f);
        auto top = AudioClip::Tone(name, kG6, 0.05f, {0.002f, 0.02f, 0.3f, 0.03f}, Waveform::Sine, 0.2f);
        return AudioClip::Overlay(name, *body, *top, 0.f);
    }
    if (name == "click") {
        auto a = AudioClip::Tone(name, kE6, 0.05f, {0.002f, 0.015f, 0.3f, 0.03f}, Waveform::Sine, 0.5f);
        auto b = AudioClip::Tone(name, kE6 * 2, 0.03f, {0.002f, 0.01f, 0.2f, 0.02f}, Waveform::Sine, 0.15f);
        return AudioClip::Overlay(name, *a, *b, 0.f);
    }
    // The three numbers after a noise envelope are gain, low-pass and seed. Each noise here has
    // its own seed.
    if (name == "steer") return AudioClip::Noise(name, 0.22f, {0.07f, 0.05f, 0.6f, 0.1f}, 0.35f, 0.12f, 53);
    if (name == "cut") {
        auto swish = AudioClip::Noise(name, 0.12f, {0.005f, 0.04f, 0.4f, 0.06f}, 0.35f, 0.6f, 11);
        auto tick =
            AudioClip::Tone(name, 2400.f, 0.03f, {0.001f, 0.01f, 0.3f, 0.015f}, Waveform::Triangle, 0.3f);
        return AudioClip::Overlay(name, *swish, *tick, 0.f);
    }
    if (name == "chime_up") return Arpeggio(name, {kC6, kE6, kG6}, 0.06f, 0.22f, Waveform::Sine, 0.5f);
    if (name == "chime_down") return Arpeggio(name, {kG5, kE5, kC5}, 0.07f, 0.24f, Waveform::Triangle, 0.45f);
    if (name == "hit") {
        auto thud =
            AudioClip::Sweep(name, 180.f, 60.f, 0.2f, {0.003f, 0.05f, 0.5f, 0.12f}, Waveform::Sine, 0.8f);
        // Much shorter than the thud (0.07 s against 0.2 s), so it colours only the start.
        auto crack = AudioClip::Noise(name, 0.07f, {0.002f, 0.02f, 0.3f, 0.04f}, 0.4f, 0.35f, 61);
        return AudioClip::Overlay(name, *thud, *crack, 0.f);
    }
    if (name == "knock") {
        auto fall = AudioClip::Sweep(name, 420.f, 140.f, 0.26f, {0.01f, 0.06f, 0.6f, 0.14f},
                                     Waveform::Triangle, 0.45f);
        auto air = AudioClip::Noise(name, 0.26f, {0.02f, 0.06f, 0.5f, 0.15f}, 0.25f, 0.1f, 67);
        return AudioClip::Overlay(name, *fall, *air, 0.f);
    }
    if (name == "pipe")
        return AudioClip::Sweep(name, kC6, kG6, 0.07f, {0.003f, 0.02f, 0.5f, 0.04f}, Waveform::Sine, 0.4f);
    if (name == "pour") return AudioClip::Noise(name, 0.6f, {0.08f, 0.1f, 0.7f, 0.2f}, 0.3f, 0.08f, 23);
    if (name == "full") {
        auto bell =
            AudioClip::Chord(name, {kC6, kG6}, 0.5f, {0.003f, 0.06f, 0.45f, 0.38f}, Waveform::Sine, 0.5f);
        auto shine =
            AudioClip::Tone(name, kE6 * 2, 0.3f, {0.003f, 0.05f, 0.3f, 0.22f}, Waveform::Sine, 0.12f);
        // The shine enters 20 ms after the bell and ends at 0.32 s, inside the bell's 0.5 s.
        return AudioClip::Overlay(name, *bell, *shine, 0.02f);
    }
    if (name == "shot") {
        auto puff =
            AudioClip::Sweep(name, 900.f, 320.f, 0.08f, {0.002f, 0.02f, 0.5f, 0.05f}, Waveform::Sine, 0.5f);
        auto air = AudioClip::Noise(name, 0.05f, {0.002f, 0.015f, 0.3f, 0.03f}, 0.2f, 0.5f, 71);
        return AudioClip::Overlay(name, *puff, *air, 0.f);
    }
    if (name == "clean") return Arpeggio(name, {kE6, kG6, kC7}, 0.045f, 0.2f, Waveform::Sine, 0.35f);
    if (name == "place") {
        auto knock =
            AudioClip::Tone(name, 330.f, 0.07f, {0.002f, 0.02f, 0.25f, 0.045f}, Waveform::Triangle, 0.6f);
        auto tick = AudioClip::Noise(name, 0.03f, {0.001f, 0.01f, 0.2f, 0.02f}, 0.25f, 0.7f, 73);
        return AudioClip::Overlay(name, *knock, *tick, 0.f);
    }
    if (name == "buy") return Arpeggio(name, {kG5, kC6, kE6}, 0.05f, 0.25f, Waveform::Square, 0.3f);
    if (name == "refuse") {
        auto a = AudioClip::Tone(name, kC4, 0.09f, {0.004f, 0.03f, 0.6f, 0.04f}, Waveform::Triangle, 0.5f);
        // A constant zero is 30 ms of silence that keeps the two notes apart. It uses the default
        // sample rate like the notes, as Concat expects equal rates.
        auto gap = AudioClip::Constant(name, 0.f, 0.03f);
        // One and a half times C3 is about 196.2 Hz, practically kG3, so the second note falls
        // below the first.
        auto b =
            AudioClip::Tone(name, kC3 * 1.5f, 0.12f, {0.004f, 0.03f, 0.6f, 0.07f}, Waveform::Triangle, 0.5f);
        return AudioClip::Concat(name, *AudioClip::Concat(name, *a, *gap), *b);
    }
    if (name == "coin") {
        auto a = AudioClip::Tone(name, kE6, 0.07f, {0.002f, 0.02f, 0.7f, 0.02f}, Waveform::Square, 0.3f);
        auto b = AudioClip::Tone(name, kG6, 0.16f, {0.002f, 0.04f, 0.6f, 0.1f}, Waveform::Square, 0.3f);
        return AudioClip::Concat(name, *a, *b);
    }
    if (name == "gem")
        return AudioClip::Chord(name, {kC6, kE6, kG6}, 0.35f, {0.003f, 0.08f, 0.4f, 0.22f}, Waveform::Sine,
                                0.5f);
    if (name == "win") {
        // The last note is given the same 0.12 s as the others, which keeps the steps even: the
        // chord starts at 0.36 s and the whole lasts 0.86 s.
        auto clip = Arpeggio(name, {kC5, kE5, kG5}, 0.12f, 0.12f, Waveform::Triangle, 0.45f);
        return AudioClip::Concat(name, *clip,
                                 *AudioClip::Chord(name, {kC5, kE5, kG5, kC6}, 0.5f,
                                                   {0.005f, 0.1f, 0.6f, 0.3f}, Waveform::Triangle, 0.5f));
    }
    if (name == "fail") {
        // The first slide drops from E flat to C4 and the second starts on that same C4, so the
        // pitch carries on down to G3 without a jump.
        auto a =
            AudioClip::Sweep(name, kEb4, kC4, 0.25f, {0.01f, 0.05f, 0.7f, 0.08f}, Waveform::Triangle, 0.45f);
        auto b =
            AudioClip::Sweep(name, kC4, kG3, 0.4f, {0.01f, 0.05f, 0.7f, 0.25f}, Waveform::Triangle, 0.45f);
        return AudioClip::Concat(name, *a, *b);
    }
    if (name == "splash") {
        auto hiss = AudioClip::Noise(name, 0.35f, {0.003f, 0.08f, 0.35f, 0.2f}, 0.45f, 0.25f, 31);
        auto plop = AudioClip::Sweep(name, 700.f, 220.f, 0.12f, {0.002f, 0.03f, 0.5f, 0.06f});
        return AudioClip::Overlay(name, *hiss, *plop, 0.f);
    }
    // Attack and decay end at 0.23 s, just where the 0.17 s release of a 0.4 s sound begins, so it
    // swells and dies away with no steady part.
    if (name == "whoosh") return AudioClip::Noise(name, 0.4f, {0.18f, 0.05f, 0.8f, 0.17f}, 0.35f, 0.15f, 43);
    if (name == "merge") return Arpeggio(name, {kD6, kA5 * 2}, 0.06f, 0.2f, Waveform::Sine, 0.45f);
    // Null is how Get() learns that the name is unknown.
    return nullptr;
}

// Every clip ends up about as loud as the others (by its RMS, never peaking above kMaxPeak), and
// fades in and out over a few milliseconds so that no sound starts or stops with a click.
constexpr float kTargetRms = 0.14f;
constexpr float kMaxPeak = 0.8f;
constexpr float kEdgeSeconds = 0.003f;

// Measures the whole clip first, then applies one gain and the edge fades in a single pass over a
// copy. The gain is worked out before the fades, which can only lower samples, so the peak limit
// still holds afterwards.
AudioClipPtr Finish(const AudioClip& raw) {
    std::vector<float> s = raw.samples();
    // Returns a plain copy, since the mean below would divide by zero.
    if (s.empty()) return std::make_shared<AudioClip>(raw);
    double energy = 0;
    float peak = 0;
    for (float v : s) {
        energy += static_cast<double>(v) * v;
        peak = std::max(peak, std::fabs(v));
    }
    const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(s.size())));
    float gain = 1.f;
    // The smaller gain wins, so a spiky sound may stay below the target loudness. With an RMS of
    // 0.05 and a peak of 0.5 the choices are 2.8 and 1.6; 1.6 is used and the RMS ends near 0.08.
    // A silent clip keeps gain 1, which avoids dividing by zero.
    if (rms > 0 && peak > 0) gain = std::min(kTargetRms / rms, kMaxPeak / peak);
    // 132 samples at 44100 Hz. Half the clip is the limit, so that in a very short clip the two
    // ramps do not overlap; a single sample gets no ramp at all.
    const size_t edge = std::min(s.size() / 2, static_cast<size_t>(kEdgeSeconds * raw.sampleRate()));
    for (size_t i = 0; i < s.size(); ++i) {
        float e = 1.f;
        if (edge > 0 && i < edge) e = static_cast<float>(i) / static_cast<float>(edge);
        // Counts samples left to the end. As i stays below the size, the unsigned subtraction
        // cannot wrap. The last sample gets factor 0, like the first.
        if (edge > 0 && s.size() - 1 - i < edge)
            e = std::min(e, static_cast<float>(s.size() - 1 - i) / static_cast<float>(edge));
        s[i] *= gain * e;
    }
    return std::make_shared<AudioClip>(raw.name(), std::move(s), raw.sampleRate());
}

}  // namespace

// Built once, on the first call. The list is kept by hand beside Make(): Has() goes by this one
// and Get() by the other, so both must change together.
const std::vector<std::string>& AudioClipLibrary::Names() {
    static const std::vector<std::string> kNames = {
        "pop",    "click",  "cut",  "coin",  "gem",      "win",        "fail",   "pour",
        "splash", "whoosh", "tap",  "steer", "chime_up", "chime_down", "hit",    "knock",
        "pipe",   "full",   "shot", "clean", "place",    "buy",        "refuse", "merge"};
    return kNames;
}

// Answers without generating anything: a name counts if its clip is stored already or is in the
// list of generated ones.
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
    // The name is copied into the map as the key before the pointer is moved. An added clip does
    // not pass through Finish, so it keeps its own level and edges. It also takes the place of a
    // generated sound of the same name, while holders of the old clip keep theirs.
    clips_[clip->name()] = std::move(clip);
}

AudioClipPtr AudioClipLibrary::Get(const std::string& name) {
    // Stored clips come first, so one given to Add() wins over the generator.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    AudioClipPtr raw = Make(name);
    if (!raw) {
        // Nothing is stored for an unknown name, so every further request tries again and logs
        // again.
        LogWarning("AudioClipLibrary: no sound named \"" + name + "\".");
        return nullptr;
    }
    AudioClipPtr clip = Finish(*raw);
    // The finished clip is stored, so synthesis and levelling run once per name and later calls
    // share the same object.
    clips_[name] = clip;
    return clip;
}

}  // namespace suds
