// PausePanel: freezing and muting on activation, and its two buttons.
#include "ui/PausePanel.h"

#include "core/Data.h"
#include "engine/audio/AudioSystem.h"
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
    Engine& engine = Engine::Get();
    engine.time.timeScale = 0;
    engine.audio().volume = 0;
}

void PausePanel::OnDisable() {
    Engine& engine = Engine::Get();
    engine.time.timeScale = 1;
    // A player who switched sound off keeps silence after the pause too.
    if (GetPrefs().GetString(Data::Sound, "") == Data::Enabled) engine.audio().volume = 1;
}

void PausePanel::TapToContinueButtonClicked() {
    PanelManager::ShowLastPanelOnHistory();
    OnTapToContinuePressed.Raise();
}

void PausePanel::SettingButtonClicked() {
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.Raise();
}

}  // namespace suds
