// PopUpPanel: a pop-up screen the scene content fills; shown and hidden like any panel.
#pragma once

#include "ui/Panel.h"

namespace suds {

// Its buttons are wired by the scene content, so there is nothing to initialize.
class PopUpPanel : public ComponentT<PopUpPanel, Panel> {
public:
    void Initialize() override;
};

}  // namespace suds
