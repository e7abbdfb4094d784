// UpgradePanel: the holder of the upgrade buttons, shown next to the main panels its flags select.
#pragma once

#include <vector>

#include "ui/Panel.h"

namespace suds {

// One of the manager's panels, so it is initialized and hidden at start-up; afterwards only the
// shown and hidden events of the selected panels show and hide it, and it never becomes current.
// Its buttons are the children of its first child.
class UpgradePanel : public ComponentT<UpgradePanel, Panel> {
public:
    Color enabledColor = Color::White();
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.f};
    Panel::SidePanels upgradePanelShownPanels = static_cast<Panel::SidePanels>(0);
    std::vector<Ref<GameObject>> upgradeButtons;

    void Initialize() override;
    void OnDestroy() override;
    void Show() override;

    void GetUpgradeButtons();
    void HideUpgradeButtons();
    // Activates each button whose own flags name a main panel that is up.
    void ShowUpgradeButtons();
    bool isSelected(Panel::SidePanels panelSelection) const {
        return Panel::isSelected(upgradePanelShownPanels, panelSelection);
    }

private:
    bool subscribed_ = false;
    Panel::SidePanels subscribedPanels_ = static_cast<Panel::SidePanels>(0);
};

}  // namespace suds
