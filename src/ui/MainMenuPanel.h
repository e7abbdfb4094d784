// MainMenuPanel: a menu screen the scene content fills; shown and hidden like any panel.
#pragma once

#include "ui/Panel.h"

namespace suds {

// No behaviour of its own: nothing to wire at initialization, and the base shows and hides it.
class MainMenuPanel : public ComponentT<MainMenuPanel, Panel> {
public:
    void Initialize() override;
};

}  // namespace suds
