// Panel: base of every screen of the user interface; shown by activating its object, hidden by deactivating
// it.
#pragma once

#include "engine/Engine.h"

namespace suds {

class Panel : public Component {
public:
    // Panels next to which an upgrade panel, button or pointer hand appears (any combination).
    enum SidePanels {
        startPanel = 1,
        gamePlayPanel = 2,
        levelCompletedPanel = 4,
        gameOverPanel = 8,
    };

    // Whether a flags field and the panels asked about share a bit.
    static bool isSelected(int flags, int panelSelection) { return (flags & panelSelection) != 0; }

    // Wires the panel's buttons and subscriptions; called once by the panel manager at start-up.
    virtual void Initialize() = 0;
    virtual void Hide();
    virtual void Show();
};

// Flags combine into a field of the same type.
inline Panel::SidePanels operator|(Panel::SidePanels a, Panel::SidePanels b) {
    return static_cast<Panel::SidePanels>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace suds
