// Audio clips and the generators that synthesise the game's sounds.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Math.h"

namespace suds {

namespace {

// Builds sounds as arrays of float samples and reads them back. The synthesising generators settle
// the sample rate first, size the buffer from it, then fill each sample with a wave or noise value
// scaled by a gain and shaped by the envelope. Concat and Overlay instead join finished clips,
// copying the first one's samples and keeping its rate. Sums are not limited to -1..1 here;
// AudioSystem::Mix clamps the final output.
constexpr double kTwoPi = 6.283185307179586;

float Wave(Waveform w, double phase) {  // phase in cycles
    // Subtracting the floor keeps f in 0..1 even for a negative phase: -0.25 becomes 0.75.
    double f = phase - std::floor(phase);
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * f));
        // Starts at its trough: f = 0 gives -1, 0.25 gives 0, 0.5 gives 1, and 0.75 is back at 0.
        case Waveform::Triangle:
            return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case Waveform::Square:
            return f < 0.5 ? 0.6f : -0.6f;  // quieter: a square is loud for its peak
        case Waveform::Saw:
            return static_cast<float>(2 * f - 1) * 0.7f;
    }
    return 0.f;
}

int SampleCount(float seconds, int rate) {
    // Rounds because a float duration may sit just under its decimal value: 0.12f at 44100 is
    // slightly less than 5292 and would truncate to 5291. The floor of 0 stops a negative duration
    // from wrapping into a huge size_t in the callers.
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * rate)));
}

int CheckedRate(int rate) {
    if (rate > 0) return rate;
    LogError("AudioClip: sample rate " + std::to_string(rate) + " is not positive; using 44100.");
    return AudioClip::kDefaultRate;
}

}  // namespace

float Envelope::Gain(float t, float total) const {
    // The end is exclusive, so a sound with a total of zero is silent throughout.
    if (t < 0 || t >= total) return 0.f;
    float g;
    if (attack > 0 && t < attack) {
        g = t / attack;
    } else if (decay > 0 && t < attack + decay) {
        // Falls linearly from 1 to the sustain level. With the default envelope, t = 0.03 is
        // halfway through the decay and gives 1 - 0.4 * 0.5 = 0.8.
        g = 1.f - (1.f - sustain) * ((t - attack) / decay);
    } else {
        g = sustain;
    }
    float untilEnd = total - t;
    // Multiplies whichever stage is active, so a sound too short to reach its sustain still fades
    // to zero. With the defaults and a total of 0.2, t = 0.15 gives 0.6 * 0.05 / 0.1 = 0.3.
    if (release > 0 && untilEnd < release) g *= untilEnd / release;
    return g;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(CheckedRate(sampleRate)) {}

float AudioClip::length() const {
    return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

float AudioClip::SampleAt(double index) const {
    // Negatives must go before the cast, since -1 or lower has no defined conversion to size_t.
    if (index < 0 || samples_.empty()) return 0.f;
    auto i = static_cast<size_t>(index);
    if (i >= samples_.size()) return 0.f;
    float frac = static_cast<float>(index - static_cast<double>(i));
    float a = samples_[i];
    // Past the last sample the neighbour counts as 0, so a final 0.8 read a quarter step later
    // gives 0.6.
    float b = i + 1 < samples_.size() ? samples_[i + 1] : 0.f;
    return a + (b - a) * frac;
}

AudioClipPtr AudioClip::Tone(std::string name, float frequency, float seconds, Envelope env, Waveform wave,
                             float gain, int sampleRate) {
    return Chord(std::move(name), {frequency}, seconds, env, wave, gain, sampleRate);
}

AudioClipPtr AudioClip::Chord(std::string name, const std::vector<float>& frequencies, float seconds,
                              Envelope env, Waveform wave, float gain, int sampleRate) {
    // Must come before SampleCount: the constructor checks the rate again, but by then a rate of 0
    // would already have produced an empty buffer.
    sampleRate = CheckedRate(sampleRate);
    std::vector<float> s(static_cast<size_t>(SampleCount(seconds, sampleRate)));
    // Sharing the gain keeps the sum within it even when the voices peak together: three voices at
    // 0.5 get about 0.167 each. No frequencies gives silence of the requested length.
    float voiceGain = frequencies.empty() ? 0.f : gain / static_cast<float>(frequencies.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / sampleRate;
        float v = 0;
        for (float f : frequencies) v += Wave(wave, t * f);
        s[i] = v * voiceGain * env.Gain(static_cast<float>(t), seconds);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(s), sampleRate);
}

AudioClipPtr AudioClip::Noise(std::string name, float seconds, Envelope env, float gain, float lowPass,
                              uint32_t seed, int sampleRate) {
    sampleRate = CheckedRate(sampleRate);
    std::vector<float> s(static_cast<size_t>(SampleCount(seconds, sampleRate)));
    // Zero would stay zero through the shifts and xors below and yield a constant instead of
    // noise, so seed 0 sounds the same as seed 1.
    uint32_t state = seed ? seed : 1;
    float smooth = 0;
    float k = math::Clamp(lowPass, 0.01f, 1.f);  // one-pole low pass: lower is duller
    for (size_t i = 0; i < s.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float white = static_cast<float>(state) / 4294967295.f * 2.f - 1.f;
        // Moves a fraction k of the way to the new value. At k = 1 the noise passes unchanged; at
        // 0 it would never leave silence, hence the lower clamp.
        smooth += (white - smooth) * k;
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        s[i] = smooth * gain * env.Gain(t, seconds);
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(s), sampleRate);
}

AudioClipPtr AudioClip::Sweep(std::string name, float fromHz, float toHz, float seconds, Envelope env,
                              Waveform wave, float gain, int sampleRate) {
    sampleRate = CheckedRate(sampleRate);
    std::vector<float> s(static_cast<size_t>(SampleCount(seconds, sampleRate)));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Reaches exactly 1 on the last sample; a single sample would otherwise divide zero by
        // zero. Halfway from 380 to 900 Hz the exponential glide is at about 585 Hz, not the
        // linear 640.
        double u = s.size() > 1 ? static_cast<double>(i) / static_cast<double>(s.size() - 1) : 0;
        // Exponential glide sounds even to the ear; fall back to linear for non-positive ends.
        double f = (fromHz > 0 && toHz > 0) ? fromHz * std::pow(static_cast<double>(toHz) / fromHz, u)
                                            : fromHz + (toHz - fromHz) * u;
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        s[i] = Wave(wave, phase) * gain * env.Gain(t, seconds);
        // The phase is accumulated because the frequency changes at each sample; multiplying the
        // current frequency by the elapsed time would give the wrong pitch.
        phase += f / sampleRate;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(s), sampleRate);
}

AudioClipPtr AudioClip::Constant(std::string name, float value, float seconds, int sampleRate) {
    sampleRate = CheckedRate(sampleRate);
    return std::make_shared<AudioClip>(
        std::move(name), std::vector<float>(static_cast<size_t>(SampleCount(seconds, sampleRate)), value),
        sampleRate);
}

AudioClipPtr AudioClip::Concat(std::string name, const AudioClip& a, const AudioClip& b) {
    std::vector<float> s = a.samples();
    s.insert(s.end(), b.samples().begin(), b.samples().end());
    return std::make_shared<AudioClip>(std::move(name), std::move(s), a.sampleRate());
}

AudioClipPtr AudioClip::Overlay(std::string name, const AudioClip& a, const AudioClip& b,
                                float offsetSeconds) {
    std::vector<float> s = a.samples();
    size_t off = static_cast<size_t>(SampleCount(offsetSeconds, a.sampleRate()));
    // Grows the buffer only if `b` runs past the end of `a`, with zeros filling any gap between
    // them; the loop below relies on this room. A negative offset has already become 0.
    if (s.size() < off + b.samples().size()) s.resize(off + b.samples().size(), 0.f);
    for (size_t i = 0; i < b.samples().size(); ++i) s[off + i] += b.samples()[i];
    return std::make_shared<AudioClip>(std::move(name), std::move(s), a.sampleRate());
}

}  // namespace suds
