// ClickerGamePlayPanel: wires the screen press to the clicker controller.
#include "merge/ClickerGamePlayPanel.h"

#include "merge/MergeClickerGameController.h"

namespace suds {

void ClickerGamePlayPanel::Initialize() {
    GamePlayPanel::Initialize();
    Button* b = screenPressButton.Get();
    if (!b) {
        LogError("ClickerGamePlayPanel: no screenPressButton; taps do not speed the balls up");
        return;
    }
    // The controller is looked up at each press, not when the panel is wired, so it may appear
    // later or be replaced; a press without one does nothing.
    b->onClick.AddListener(
        [] {
            if (MergeClickerGameController* c = MergeClickerGameController::instance.Get())
                c->OnScreenPressed();
        },
        this);
}

}  // namespace suds
