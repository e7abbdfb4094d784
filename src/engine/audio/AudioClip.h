// AudioClip: mono float samples at a sample rate, and the generators that make the game's sounds in code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace suds {

enum class Waveform { Sine, Triangle, Square, Saw };

// Attack, decay to the sustain level, hold, release; seconds, sustain 0..1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f;
    float release = 0.1f;
    // Gain at `t` seconds into a sound of `total` seconds (the release ends at `total`).
    float Gain(float t, float total) const;
};

class AudioClip {
public:
    static constexpr int kDefaultRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    float length() const;  // seconds
    // Linear interpolation between samples; 0 outside the clip.
    float SampleAt(double index) const;

    // Generators. Frequencies in Hz, durations in seconds; the noise is seeded so every run sounds alike.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds,
                                           Envelope env = {}, Waveform wave = Waveform::Sine,
                                           float gain = 0.5f, int sampleRate = kDefaultRate);
    static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, Envelope env = {},
                                            float gain = 0.4f, float lowPass = 0.3f, uint32_t seed = 7,
                                            int sampleRate = kDefaultRate);
    static std::shared_ptr<AudioClip> Sweep(std::string name, float fromHz, float toHz, float seconds,
                                            Envelope env = {}, Waveform wave = Waveform::Sine,
                                            float gain = 0.5f, int sampleRate = kDefaultRate);
    static std::shared_ptr<AudioClip> Chord(std::string name, const std::vector<float>& frequencies,
                                            float seconds, Envelope env = {}, Waveform wave = Waveform::Sine,
                                            float gain = 0.5f, int sampleRate = kDefaultRate);
    // A constant signal, for tests and for calibrating the mixer.
    static std::shared_ptr<AudioClip> Constant(std::string name, float value, float seconds,
                                               int sampleRate = kDefaultRate);
    // Plays `b` after `a` (both at a's sample rate; b is expected at the same rate).
    static std::shared_ptr<AudioClip> Concat(std::string name, const AudioClip& a, const AudioClip& b);
    // Mixes `b` into `a`, starting `offsetSeconds` in.
    static std::shared_ptr<AudioClip> Overlay(std::string name, const AudioClip& a, const AudioClip& b,
                                              float offsetSeconds);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = kDefaultRate;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace suds
