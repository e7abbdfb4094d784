// MergeBallUpgradeButtonController: availability while a pair can merge, and the purchase of one merge.
#include "merge/MergeBallUpgradeButtonController.h"

#include "merge/MergeClickerGameController.h"

namespace suds {

namespace {
// False without a controller, so Upgrade may use the instance once this has passed.
bool PairToMerge() {
    MergeClickerGameController* c = MergeClickerGameController::instance.Get();
    return c && c->CanMerge();
}
}  // namespace

// A new ball can complete a pair and a finished merge can make one a level higher; both raise this
// event, so the button is checked again.
void MergeBallUpgradeButtonController::OnEnable() {
    UpgradeButtonController::OnEnable();
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.Add(
        static_cast<UpgradeButtonController*>(this), &UpgradeButtonController::CheckAvailability);
}

void MergeBallUpgradeButtonController::OnDisable() {
    UpgradeButtonController::OnDisable();
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.Remove(
        static_cast<UpgradeButtonController*>(this), &UpgradeButtonController::CheckAvailability);
}

// The pair test only switches off a button that the base left enabled.
void MergeBallUpgradeButtonController::CheckAvailability() {
    UpgradeButtonController::CheckAvailability();
    Button* b = button.Get();
    if (b && b->interactable && !PairToMerge()) DisableButton();
}

void MergeBallUpgradeButtonController::Upgrade() {
    // Paid only for a merge that actually starts.
    if (!CanPurchase() || !PairToMerge()) return;
    // The pair leaves its level's list at once, but the merged ball comes only after the flight.
    // The price is therefore settled while the balls are still moving, and the event at the end
    // prompts another check.
    MergeClickerGameController::instance->MergeBalls();
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
