// Wombix: the vibrate operations and the per-second vibration routine.
#include "core/Wombix.h"

#include "core/Data.h"
#include "core/GameController.h"
#include "engine/ui/UISystem.h"
#include "platform/Services.h"

namespace suds::WombixSDK {

namespace {
platform::Haptics& Haptics() {
    return platform::Services::Get().haptics();
}

// The preset when the device plays presets, else the plugin's vibration.
void Play(platform::HapticPreset preset, void (platform::Haptics::*fallback)()) {
    platform::Haptics& h = Haptics();
    if (h.PresetsSupported()) {
        h.PlayPreset(preset);
    } else {
        (h.*fallback)();
    }
}
}  // namespace

bool Wombix::VibrationEnabled() {
    // The preference is read on each call, so a changed setting takes effect at the next pulse,
    // even while the repeating routine is running.
    return GetPrefs().GetString(Data::Vibration, "") == Data::Enabled;
}

void Wombix::VibrateSoft() {
    if (VibrationEnabled()) Play(platform::HapticPreset::SoftImpact, &platform::Haptics::VibratePop);
}

void Wombix::VibrateMedium() {
    if (VibrationEnabled()) Play(platform::HapticPreset::MediumImpact, &platform::Haptics::VibratePeek);
}

void Wombix::VibrateHard() {
    // Without preset support this feels the same as VibrateMedium and VibrateThreeTimes, since all
    // three fall back to VibratePeek.
    if (VibrationEnabled()) Play(platform::HapticPreset::HeavyImpact, &platform::Haptics::VibratePeek);
}

void Wombix::VibrateThreeTimes() {
    if (VibrationEnabled()) Play(platform::HapticPreset::Failure, &platform::Haptics::VibratePeek);
}

void Wombix::VibrateAType(platform::HapticPreset type) {
    if (VibrationEnabled()) Play(type, &platform::Haptics::Vibrate);
}

void Wombix::VibrationPerSecond(bool run, VibrationState vibrationType) {
    vibrateBool = run;
    currentVibrationType = vibrationType;
    // The earlier routine is stopped before a new one starts, so repeated calls do not stack
    // pulses. If its host has been destroyed, the routine ended with it and there is nothing to
    // stop.
    if (Component* host = routineHost.Get()) host->StopRoutine(routine);
    routine = 0;
    routineHost = nullptr;
    GameController* host = GameController::instance.Get();
    if (!host) {
        if (run) LogWarning("Wombix.VibrationPerSecond: no game controller in this scene; not started");
        return;
    }
    routineHost = host;
    // With run false a routine is started too, but it finds vibrateBool false and ends without a
    // pulse. An inactive controller gives id 0, which StopRoutine ignores on the next call.
    routine = host->StartRoutine(VibrateEverySecond());
}

Routine Wombix::VibrateEverySecond() {
    // The flag and the strength are read again on each pass. The first pulse comes before any
    // wait. While the player's setting is off the loop keeps turning without vibrating, and it is
    // felt again once the setting is back on.
    while (vibrateBool) {
        switch (currentVibrationType) {
            case VibrationState::Soft:
                VibrateSoft();
                break;
            case VibrationState::Medium:
                VibrateMedium();
                break;
            case VibrationState::Hard:
                VibrateHard();
                break;
        }
        co_await Wait(secondForVibration);
    }
}

bool Wombix::IsMouseOnUI() {
    return Engine::Get().ui().IsPointerOverUI();
}

}  // namespace suds::WombixSDK
