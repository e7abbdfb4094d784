// ClickerGamePlayPanel: the merge clicker's gameplay panel, whose full-screen button speeds the balls up.
#pragma once

#include "engine/ui/Button.h"
#include "ui/GamePlayPanel.h"

namespace suds {

class ClickerGamePlayPanel : public GamePlayPanel {
public:
    Ref<Button> screenPressButton;

    ClickerGamePlayPanel() = default;
    // Takes over the designer values of a plain gameplay panel (a scene builder swaps one for this).
    explicit ClickerGamePlayPanel(const GamePlayPanel& panel) : GamePlayPanel(panel) {}
    ClickerGamePlayPanel(const ClickerGamePlayPanel&) = default;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ClickerGamePlayPanel>(*this);
    }
    uint32_t concreteTypeId() const override { return detail::ComponentTypeId<ClickerGamePlayPanel>(); }
    uint8_t frameHooks() const override { return detail::FrameHooksOf<ClickerGamePlayPanel>(); }

    void Initialize() override;
};

}  // namespace suds
