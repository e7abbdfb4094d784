// PausePanel: the overlay that freezes play and mutes the game until the player continues.
#pragma once

#include "engine/ui/Button.h"
#include "ui/Panel.h"

namespace suds {

// Time and sound follow from the panel's activation alone, so whatever order the panel manager
// shows and hides panels in, the pause panel being up means a frozen, silent game.
class PausePanel : public ComponentT<PausePanel, Panel> {
public:
    Ref<Button> tapToContinue;
    Ref<Button> settingsButton;

    // After the covered panel is shown again.
    static inline Event<> OnTapToContinuePressed;
    // After the settings panel is shown.
    static inline Event<> OnSettingsButtonPressed;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    void TapToContinueButtonClicked();
    void SettingButtonClicked();
};

}  // namespace suds
