// MainMenuPanel: a menu screen the scene content fills; shown and hidden like any panel.
#pragma once

#include "ui/Panel.h"

namespace suds {

// Its buttons are wired by the scene content, so there is nothing to initialize.
class MainMenuPanel : public ComponentT<MainMenuPanel, Panel> {
public:
    void Initialize() override;
};

}  // namespace suds
