// PanelManager: start-up and the panel switching every caller goes through.
#include "ui/PanelManager.h"

#include "core/Data.h"
#include "core/GameScreens.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PausePanel.h"

namespace suds {

void PanelManager::ShowPanel(Panel* panel, bool pushToStack, bool closeCurrentPanel) {
    PanelManager* self = instance.Get();
    if (!self || !panel) return;
    if (Panel* current = self->_currentPanel.Get()) {
        if (pushToStack) self->_history.emplace_back(current);
        if (closeCurrentPanel) current->Hide();
    }
    panel->Show();
    self->_currentPanel = panel;
}

void PanelManager::ShowLastPanelOnHistory() {
    PanelManager* self = instance.Get();
    if (!self || self->_history.empty()) return;
    Ref<Panel> top = self->_history.back();
    self->_history.pop_back();
    ShowPanel(top.Get(), false, true);
}

void PanelManager::Awake() {
    if (!RegisterSingleton()) return;
    GameScreens::isGamePlayActive = [] { return IsPanelActive<GamePlayPanel>(); };
    GameScreens::showLevelCompleted = [] { ShowPanel<LevelCompletedPanel>(false, true); };
    GameScreens::showGameOver = [] { ShowPanel<GameOverPanel>(false, true); };
}

void PanelManager::Start() {
    if (isDuplicate()) return;
    auto panels = _panels;
    for (auto& p : panels) {
        if (!p) continue;
        p->Initialize();
        p->Hide();
    }
    if (_startingPanel) ShowPanel(_startingPanel.Get(), false, false);
    OnPanelsInitialized.Raise();
}

void PanelManager::OnApplicationPause(bool paused) {
    if (!paused || !IsPanelActive<GamePlayPanel>()) return;
    // A scene that starts straight into play meets the system's tracking prompt the first time it
    // loses focus; that one time is not the player leaving, so no pause panel.
    GamePlayPanel* gamePlay = GetPanel<GamePlayPanel>();
    if (!Data::GetBool(Data::AppTrackingTransparencyShown, false) && gamePlay &&
        _startingPanel.Get() == gamePlay) {
        Data::SetBool(Data::AppTrackingTransparencyShown, true);
        return;
    }
    // Time already stands still: an overlay of our own is up, or the game froze itself.
    if (GetTime().timeScale != 0) ShowPanel<PausePanel>(true, true);
}

}  // namespace suds
