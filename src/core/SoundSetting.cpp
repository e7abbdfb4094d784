// SoundSetting: stored sound switch to global volume.
#include "core/SoundSetting.h"

#include "core/Data.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"

namespace suds {

// Turns the stored sound switch into a global volume of 1 or 0, with Apply as the single writer.
void SoundSetting::ApplyAtStart() {
    Apply(GetPrefs().GetString(Data::Sound, "") != Data::Disabled);
}

void SoundSetting::ApplyAfterPause() {
    // Other stored values leave the volume untouched, so Mute's silence stays.
    if (GetPrefs().GetString(Data::Sound, "") == Data::Enabled) Apply(true);
}

void SoundSetting::Apply(bool on) {
    GetAudio().volume = on ? 1.f : 0.f;
}

void SoundSetting::Mute() {
    Apply(false);
}

}  // namespace suds
