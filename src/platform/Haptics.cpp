// The recording haptics backend and haptics played as vibration patterns.
#include "platform/Haptics.h"

#include <array>

#include "engine/Log.h"

namespace suds::platform {

// Turns haptic requests into a recorded list or into patterns for a vibration motor. Both backends
// map a preset to the matching Haptic, which also covers the plugin vibrations, so presets and
// vibrations meet in one private step: Record or Play. Play looks up the pattern with
// HapticPattern and hands it to the motor callback.
const char* HapticName(Haptic h) {
    switch (h) {
        case Haptic::SoftImpact:
            return "soft impact";
        case Haptic::MediumImpact:
            return "medium impact";
        case Haptic::HeavyImpact:
            return "heavy impact";
        case Haptic::Failure:
            return "failure";
        case Haptic::Pop:
            return "pop";
        case Haptic::Peek:
            return "peek";
        case Haptic::Vibrate:
            return "vibrate";
    }
    return "?";
}

void RecordingHaptics::PlayPreset(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SoftImpact:
            Record(Haptic::SoftImpact);
            return;
        case HapticPreset::MediumImpact:
            Record(Haptic::MediumImpact);
            return;
        case HapticPreset::HeavyImpact:
            Record(Haptic::HeavyImpact);
            return;
        case HapticPreset::Failure:
            Record(Haptic::Failure);
            return;
    }
}

void RecordingHaptics::Record(Haptic h) {
    // At 4096 entries the oldest 2048 go at once, leaving 2049 after the push. Dropping half keeps
    // the costly shift of the vector rare, but positions in `played` change when it happens.
    if (played.size() >= kKept) played.erase(played.begin(), played.begin() + kKept / 2);
    played.push_back(h);
}

std::span<const int> HapticPattern(Haptic h) {
    // Static, because the returned span only points at these arrays and must stay valid after the
    // call.
    static constexpr std::array<int, 1> kSoft{12}, kMedium{24}, kHeavy{40}, kPop{15}, kPeek{30},
        kVibrate{400};
    // On 45, off 70, on 45, off 70, on 90: 320 ms in all.
    static constexpr std::array<int, 5> kFailure{45, 70, 45, 70, 90};
    switch (h) {
        case Haptic::SoftImpact:
            return kSoft;
        case Haptic::MediumImpact:
            return kMedium;
        case Haptic::HeavyImpact:
            return kHeavy;
        case Haptic::Failure:
            return kFailure;
        case Haptic::Pop:
            return kPop;
        case Haptic::Peek:
            return kPeek;
        case Haptic::Vibrate:
            return kVibrate;
    }
    return {};
}

PatternHaptics::PatternHaptics(VibrationMotor motor, std::string where)
    : motor_(std::move(motor)), where_(std::move(where)) {}

void PatternHaptics::PlayPreset(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SoftImpact:
            return Play(Haptic::SoftImpact);
        case HapticPreset::MediumImpact:
            return Play(Haptic::MediumImpact);
        case HapticPreset::HeavyImpact:
            return Play(Haptic::HeavyImpact);
        case HapticPreset::Failure:
            return Play(Haptic::Failure);
    }
}

void PatternHaptics::Play(Haptic h) {
    // An empty motor is tested first, since calling an empty std::function throws. The motor is
    // asked on each request, even after the log line, so one that starts accepting patterns later
    // is used.
    if (motor_ && motor_(HapticPattern(h))) return;
    if (toldNoMotor_) return;
    toldNoMotor_ = true;
    LogInfo("Haptics: " + where_ + " has nothing that vibrates; vibrations are skipped");
}

}  // namespace suds::platform
