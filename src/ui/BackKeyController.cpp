// BackKeyController: during play the key opens the pause panel; on the pause or settings panel it goes
// back to what the overlay covered, as their own close buttons do.
#include "ui/BackKeyController.h"

#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/SettingsPanel.h"

namespace suds {

void BackKeyController::Update() {
    if (!GetInput().escapePressed) return;
    if (PanelManager::IsPanelActive<GamePlayPanel>()) {
        PanelManager::ShowPanel<PausePanel>(true, true);
    } else if (PanelManager::IsPanelActive<PausePanel>() || PanelManager::IsPanelActive<SettingsPanel>()) {
        PanelManager::ShowLastPanelOnHistory();
    }
}

}  // namespace suds
