// The recording haptics backend.
#include "platform/Haptics.h"

namespace suds::platform {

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
    // Each enumerator returns above, so only a value cast from outside the enum gets here.
    return "?";
}

// Presets land in the same list as the vibration calls, so `played` shows both in call order.
// `supported` is not consulted.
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
    // With 4096 entries the oldest 2048 go first, so the list holds 2049 after the push. Dropping
    // half at once keeps the costly shift rare, but it moves the indices of the remaining entries.
    if (played.size() >= kKept) played.erase(played.begin(), played.begin() + kKept / 2);
    played.push_back(h);
}

}  // namespace suds::platform
