// Haptics: preset impacts, a support report and a vibration plugin; recording and desktop backends.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace suds::platform {

enum class HapticPreset { SoftImpact, MediumImpact, HeavyImpact, Failure };

class Haptics {
public:
    virtual ~Haptics() = default;
    // Whether the device plays the presets; when not, the game falls back to the vibration plugin.
    virtual bool PresetsSupported() const = 0;
    virtual void PlayPreset(HapticPreset preset) = 0;
    // The vibration plugin.
    virtual void InitVibration() = 0;
    virtual void VibratePop() = 0;
    virtual void VibratePeek() = 0;
    virtual void Vibrate() = 0;
};

// One thing a recording backend was asked to play.
enum class Haptic { SoftImpact, MediumImpact, HeavyImpact, Failure, Pop, Peek, Vibrate };

const char* HapticName(Haptic h);

// Keeps a list of what was played, for headless runs and tests.
class RecordingHaptics : public Haptics {
public:
    bool PresetsSupported() const override { return supported; }
    void PlayPreset(HapticPreset preset) override;
    void InitVibration() override { ++initCount; }
    void VibratePop() override { Record(Haptic::Pop); }
    void VibratePeek() override { Record(Haptic::Peek); }
    void Vibrate() override { Record(Haptic::Vibrate); }

    bool supported = true;
    int initCount = 0;
    // Only the newest `kKept` are kept, so a long autoplay run does not grow without bound.
    static constexpr size_t kKept = 4096;
    std::vector<Haptic> played;

private:
    void Record(Haptic h);
};

// The desktop has no vibration motor: it reports no preset support, so the game takes the plugin
// path, and the plugin does nothing.
class DesktopHaptics : public Haptics {
public:
    bool PresetsSupported() const override { return false; }
    void PlayPreset(HapticPreset) override {}
    void InitVibration() override {}
    void VibratePop() override {}
    void VibratePeek() override {}
    void Vibrate() override {}
};

// A device's vibration motor as the browser's Vibration API and a game controller's rumble both
// take it: milliseconds on, off, on... Answers whether the device took the pattern.
using VibrationMotor = std::function<bool(std::span<const int> pattern)>;

// What each preset and plugin vibration feels like, on and off in milliseconds: short ticks for
// the impacts (stronger is longer), three pulses for a failure, a long buzz for the plain vibration.
std::span<const int> HapticPattern(Haptic h);

// Haptics played on a motor. Where the motor takes nothing (no Vibration API, no controller
// connected) each request is a no-op, and the first one says so once in the log with `where`.
class PatternHaptics : public Haptics {
public:
    PatternHaptics(VibrationMotor motor, std::string where);

    bool PresetsSupported() const override { return true; }
    void PlayPreset(HapticPreset preset) override;
    void InitVibration() override {}
    void VibratePop() override { Play(Haptic::Pop); }
    void VibratePeek() override { Play(Haptic::Peek); }
    void Vibrate() override { Play(Haptic::Vibrate); }

private:
    void Play(Haptic h);
    VibrationMotor motor_;
    std::string where_;
    bool toldNoMotor_ = false;
};

}  // namespace suds::platform
