// AddBallUpgradeButtonController: availability with a free slot, and the purchase of one ball.
#include "merge/AddBallUpgradeButtonController.h"

#include "merge/MergeClickerGameController.h"

namespace suds {

namespace {
// Answers false when no controller instance exists, so Upgrade can use the instance directly once
// this has passed.
bool SlotFree() {
    MergeClickerGameController* c = MergeClickerGameController::instance.Get();
    return c && c->CanAddBall();
}
}  // namespace

// Slots change when a ball is made or a merge ends, neither of which has to move the money, so the
// button listens for that event too. OnDisable removes the same object and method pair.
void AddBallUpgradeButtonController::OnEnable() {
    UpgradeButtonController::OnEnable();
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.Add(
        static_cast<UpgradeButtonController*>(this), &UpgradeButtonController::CheckAvailability);
}

void AddBallUpgradeButtonController::OnDisable() {
    UpgradeButtonController::OnDisable();
    MergeClickerGameController::OnUpgradeButtonPressedCompleted.Remove(
        static_cast<UpgradeButtonController*>(this), &UpgradeButtonController::CheckAvailability);
}

// The base decides first; the slot test can only turn an enabled button off, never a disabled one
// on.
void AddBallUpgradeButtonController::CheckAvailability() {
    UpgradeButtonController::CheckAvailability();
    Button* b = button.Get();
    if (b && b->interactable && !SlotFree()) DisableButton();
}

void AddBallUpgradeButtonController::Upgrade() {
    // Paid only for a ball that is actually made.
    if (!CanPurchase() || !SlotFree()) return;
    // The three zeros go unused, because a level-one ball starts on its slot. CreateBall raises
    // the completed event itself, so CheckAvailability runs once before the base Upgrade is
    // reached.
    if (!MergeClickerGameController::instance->CreateBall(BallController::one, 0, 0, 0)) return;
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
