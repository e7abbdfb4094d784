// Wombix: haptic feedback that honours the player's vibration setting, and a once-per-second vibration.
#pragma once

#include "engine/StaticReset.h"
#include "core/VibrationState.h"
#include "engine/Engine.h"
#include "platform/Haptics.h"

namespace suds::WombixSDK {

class Wombix {
public:
    // Each one does nothing unless "Vibration" is "Enabled"; presets when the device supports
    // them, the simple vibration plugin otherwise.
    static void VibrateSoft();
    static void VibrateMedium();
    static void VibrateHard();
    static void VibrateThreeTimes();
    static void VibrateAType(platform::HapticPreset type);

    // Starts (run) or stops the repeating vibration; it runs on the scene's game controller.
    static void VibrationPerSecond(bool run, VibrationState vibrationType);
    static bool IsMouseOnUI();

    static constexpr float secondForVibration = 1.f;

private:
    static Routine VibrateEverySecond();
    static bool VibrationEnabled();

    static inline bool vibrateBool = false;
    static inline VibrationState currentVibrationType = VibrationState::Soft;
    static inline RoutineId routine = 0;
    static inline Ref<Component> routineHost;
    static inline StaticReset resetState{[] {
        vibrateBool = false;
        currentVibrationType = VibrationState::Soft;
        routine = 0;
        routineHost = nullptr;
    }};
};

}  // namespace suds::WombixSDK
