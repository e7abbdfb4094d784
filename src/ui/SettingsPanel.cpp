// SettingsPanel: the switches, their pictures and the frozen time while the panel is open.
#include "ui/SettingsPanel.h"

#include "core/Data.h"
#include "core/SoundSetting.h"
#include "engine/ui/Image.h"
#include "ui/PanelManager.h"

namespace suds {

namespace {
// A button left unset is logged under the given field name and skipped, so the panel's other
// buttons still get their handlers.
void Listen(const Ref<Button>& button, const char* field, SettingsPanel* panel,
            void (SettingsPanel::*handler)()) {
    if (Button* b = button.Get()) {
        b->onClick.AddListener([panel, handler] { (panel->*handler)(); }, panel);
    } else {
        LogWarning(std::string("SettingsPanel: ") + field + " is not set");
    }
}
}  // namespace

void SettingsPanel::Initialize() {
    Listen(soundButton, "soundButton", this, &SettingsPanel::SoundButtonClicked);
    Listen(vibrationButton, "vibrationButton", this, &SettingsPanel::VibrationButtonClicked);
    Listen(closeButton, "closeButton", this, &SettingsPanel::CloseButtonClicked);
}

void SettingsPanel::OnEnable() {
    GetTime().timeScale = 0;
    // Reads the store again on each enable, so a setting changed while the panel was closed shows
    // the right picture.
    SetToggleButtons();
}

void SettingsPanel::OnDisable() {
    // Sets a fixed 1, not the scale that was in force when the panel opened.
    GetTime().timeScale = 1;
}

void SettingsPanel::SetToggleButtons() {
    ShowPicture(soundButton, IsOn(Data::Sound) ? soundOnImage : soundOffImage);
    ShowPicture(vibrationButton, IsOn(Data::Vibration) ? vibrationOnImage : vibrationOffImage);
}

void SettingsPanel::SoundButtonClicked() {
    // The new state is stored and saved before the event goes out, so a listener that reads the
    // setting sees the new value.
    SoundToggle();
    OnSoundButtonPressed.Raise();
}

void SettingsPanel::VibrationButtonClicked() {
    VibrationToggle();
    OnVibrationButtonPressed.Raise();
}

void SettingsPanel::CloseButtonClicked() {
    PanelManager::ShowLastPanelOnHistory();
    OnCloseButtonPressed.Raise();
}

void SettingsPanel::SoundToggle() {
    // Toggle's answer drives both the picture and the sound, so the two agree with what was just
    // stored.
    bool on = Toggle(Data::Sound);
    ShowPicture(soundButton, on ? soundOnImage : soundOffImage);
    SoundSetting::Apply(on);
    GetPrefs().Save();
}

void SettingsPanel::VibrationToggle() {
    bool on = Toggle(Data::Vibration);
    ShowPicture(vibrationButton, on ? vibrationOnImage : vibrationOffImage);
    GetPrefs().Save();
}

bool SettingsPanel::Toggle(const std::string& key) {
    // With nothing stored yet IsOn answers true, so the first press stores Data::Disabled and
    // returns false.
    bool on = !IsOn(key);
    GetPrefs().SetString(key, on ? Data::Enabled : Data::Disabled);
    return on;
}

bool SettingsPanel::IsOn(const std::string& key) {
    // Compares against the disabled text alone: whatever else is stored counts as on.
    return GetPrefs().GetString(key, "") != Data::Disabled;
}

void SettingsPanel::ShowPicture(const Ref<Button>& button, const std::string& picture) {
    Button* b = button.Get();
    // Silent, because Listen has already logged an unset button.
    if (!b) return;
    if (Image* image = b->GetComponent<Image>()) {
        image->SetPicture(picture);
    } else {
        LogWarning("SettingsPanel: the switch " + b->name() + " has no image to show its state on");
    }
}

}  // namespace suds
