// PausePanel: freezing and muting on activation, and its two buttons.
#include "ui/PausePanel.h"

#include "core/Data.h"
#include "core/SoundSetting.h"
#include "ui/PanelManager.h"
#include "ui/SettingsPanel.h"

namespace suds {

void PausePanel::Initialize() {
    if (Button* b = tapToContinue.Get()) {
        b->onClick.AddListener([this] { TapToContinueButtonClicked(); }, this);
    } else {
        LogWarning("PausePanel: tapToContinue is not set; the panel cannot be left by continuing");
    }
    if (Button* b = settingsButton.Get()) {
        b->onClick.AddListener([this] { SettingButtonClicked(); }, this);
    } else {
        LogWarning("PausePanel: settingsButton is not set");
    }
}

void PausePanel::OnEnable() {
    // The panel manager opens the pause panel only while the time scale is not 0, so this also
    // keeps a second pause from being stacked on the first.
    Engine::Get().time.timeScale = 0;
    SoundSetting::Mute();
}

void PausePanel::OnDisable() {
    // Sets the scale to 1 whatever it was before the pause.
    Engine::Get().time.timeScale = 1;
    SoundSetting::ApplyAfterPause();
}

void PausePanel::TapToContinueButtonClicked() {
    PanelManager::ShowLastPanelOnHistory();
    OnTapToContinuePressed.Raise();
}

void PausePanel::SettingButtonClicked() {
    // The pause panel goes onto the history, so leaving the settings through
    // ShowLastPanelOnHistory returns to it and freezes the game again.
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.Raise();
}

}  // namespace suds
