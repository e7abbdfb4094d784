// PopUpPanel: a pop-up screen the scene content fills; shown and hidden like any panel.
#pragma once

#include "ui/Panel.h"

namespace suds {

// No behaviour of its own: nothing to wire at initialization, and the base shows and hides it.
class PopUpPanel : public ComponentT<PopUpPanel, Panel> {
public:
    void Initialize() override;
};

}  // namespace suds
