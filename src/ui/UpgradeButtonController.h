// UpgradeButtonController: a purchase button for one upgrade, the base of every upgrade button.
#pragma once

#include <memory>

#include "core/UpgradeVariable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/util/RunState.h"
#include "engine/ui/TextLabel.h"
#include "ui/Panel.h"

namespace suds {

// Everything is re-read from the store on each enable and each change of the money total, so the
// button keeps no state of its own beyond the cached price. Subclasses that add an effect to the
// purchase override Upgrade and call this class's Upgrade before or after raising their event.
class UpgradeButtonController : public ComponentT<UpgradeButtonController>, public PointerHandler {
public:
    static inline const std::string kMaxText = "MAX";
    static inline const std::string kLevelPrefix = "LEVEL ";
    // No player buys this many levels of anything; a stored level above it is damaged data.
    static constexpr int kHighestStoredLevel = 100000;

    std::shared_ptr<UpgradeVariable> upgradeVar;
    // What the player reads on the button; the upgrade's key stem (UpgradeName) when empty.
    std::string buttonTitle;
    Ref<TextLabel> buttonNameLabel;
    Ref<Image> buttonIcon;  // hidden once the last level is bought
    Ref<TextLabel> buttonLevelText;
    Ref<TextLabel> buttonPriceText;
    Panel::SidePanels upgradeButtonShownPanels = static_cast<Panel::SidePanels>(0);
    Ref<Button> button;  // the button on the same object, taken when the component is created
    // Copied from the enclosing upgrade panel on every enable.
    Color enabledColor = Color::White();
    Color disabledColor{0.5f, 0.5f, 0.5f, 1.f};
    float currentUpgradePrice = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void CheckAvailability();
    virtual void Upgrade();
    virtual void EnableButton();
    virtual void MaxButton();
    virtual void DisableButton();
    // A tap on the button while it cannot be bought (too dear): shakes it and plays the refusal.
    // MAX and a button without an upgrade stay silent.
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    static constexpr float kRefusedShakeSeconds = 0.35f;

    void SetButtonName();
    // Price of level `currentUpgradeLevel` by the formula, in single precision, level by level.
    float CalculateCurrentPrice(int currentUpgradeLevel) const;
    bool isSelected(Panel::SidePanels panelSelection) const {
        return Panel::isSelected(upgradeButtonShownPanels, panelSelection);
    }

protected:
    // Whether a purchase can be booked now (an upgrade to sell, a controller to take the money);
    // logs why not. Buttons that announce their purchase check it first, so that a refused
    // purchase announces nothing.
    bool CanPurchase() const;
    // The level whose purchase is offered next; a damaged value below 1 or above the ceiling reads as 1.
    int StoredLevel() const;
    // Explicit price of that level when the list has one, the formula otherwise.
    float PriceOfLevel(int level) const;

private:
    // Whether the press that the coming click ends found the button refusing: a click that has just
    // bought the last affordable level leaves it refusing, and must not shake it as well.
    RunState<bool> pressRefused_ = false;
    void ShowLevelAndPrice(bool interactable, const Color& color);
};

}  // namespace suds
