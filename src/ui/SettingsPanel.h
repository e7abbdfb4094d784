// SettingsPanel: the overlay with the sound and vibration switches, stored as text and saved at once.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "ui/Panel.h"

namespace suds {

// The switch pictures are picture ids of the button images. A missing setting (a store that never
// ran its first-run defaults) counts as switched on, like the "Enabled" value.
class SettingsPanel : public ComponentT<SettingsPanel, Panel> {
public:
    Ref<Button> soundButton;
    Ref<Button> vibrationButton;
    Ref<Button> closeButton;
    std::string soundOnImage;
    std::string soundOffImage;
    std::string vibrationOnImage;
    std::string vibrationOffImage;

    static inline Event<> OnSoundButtonPressed;
    static inline Event<> OnVibrationButtonPressed;
    // After the covered panel is shown again.
    static inline Event<> OnCloseButtonPressed;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetToggleButtons();
    void SoundButtonClicked();
    void VibrationButtonClicked();
    void CloseButtonClicked();
    void SoundToggle();
    void VibrationToggle();

private:
    // Flips the stored switch; answers whether it is on now.
    static bool Toggle(const std::string& key);
    static bool IsOn(const std::string& key);
    static void ShowPicture(const Ref<Button>& button, const std::string& picture);
};

}  // namespace suds
