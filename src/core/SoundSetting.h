// SoundSetting: the one place where the stored sound switch reaches the global volume.
#pragma once

namespace suds {

struct SoundSetting {
    // At the start of a scene: silent only when the switch reads "Disabled" (a first run, before
    // the defaults are written, plays sound).
    static void ApplyAtStart();
    // Leaving the pause: sound comes back only when the switch reads "Enabled"; a player who
    // switched it off keeps silence.
    static void ApplyAfterPause();
    // The settings switch was flipped: the volume follows at once.
    static void Apply(bool on);
    // Silence while the game is paused.
    static void Mute();
};

}  // namespace suds
