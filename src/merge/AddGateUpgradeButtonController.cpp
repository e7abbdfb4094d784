// AddGateUpgradeButtonController: the buy-a-gate button, offered while money and bench room allow.
#include "merge/AddGateUpgradeButtonController.h"

#include "merge/MergeAreaController.h"
#include "merge/MergeGateController.h"

namespace suds {

namespace {
bool BenchHasRoom() {
    MergeAreaController* area = MergeAreaController::instance.Get();
    return area && area->IsMergeAreaEmpty();
}
}  // namespace

void AddGateUpgradeButtonController::OnEnable() {
    UpgradeButtonController::OnEnable();
    MergeGateController::OnGateObjectPlaced.Add(static_cast<UpgradeButtonController*>(this),
                                                &UpgradeButtonController::CheckAvailability);
}

void AddGateUpgradeButtonController::OnDisable() {
    UpgradeButtonController::OnDisable();
    MergeGateController::OnGateObjectPlaced.Remove(static_cast<UpgradeButtonController*>(this),
                                                   &UpgradeButtonController::CheckAvailability);
}

void AddGateUpgradeButtonController::CheckAvailability() {
    UpgradeButtonController::CheckAvailability();
    Button* b = button.Get();
    if (b && b->interactable && !BenchHasRoom()) DisableButton();
}

void AddGateUpgradeButtonController::Upgrade() {
    // Bought only when it can be paid for and placed: a refused purchase must not leave a free gate.
    if (!CanPurchase() || !BenchHasRoom()) return;
    MergeAreaController::instance->CreateNewGate();
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
