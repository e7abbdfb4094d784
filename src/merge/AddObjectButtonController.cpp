// AddObjectButtonController: the buy-an-object button of the runner merge.
#include "merge/AddObjectButtonController.h"

#include "core/GameController.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

namespace {
// False while the bench controller does not exist yet, which keeps the button off until the
// instantiated event prompts another check.
bool BenchHasRoom() {
    RunnerMergeAreaController* area = RunnerMergeAreaController::instance.Get();
    return area && area->IsMergeAreaEmpty();
}
}  // namespace

void AddObjectButtonController::OnEnable() {
    // Not the base enabling: this button keeps its own colours and waits for the bench to be built.
    currentUpgradePrice = 0;
    // The colours are set before any subscription, so a check prompted by an event finds them in
    // place.
    enabledColor = kEnabledColor;
    disabledColor = kDisabledColor;
    SetButtonName();
    // All three events share one handler, registered through the base pointer. It is still
    // CheckAvailability of this class that runs, because the method is virtual.
    auto* self = static_cast<UpgradeButtonController*>(this);
    GameController::OnTotalMoneyChanged.Add(self, &UpgradeButtonController::CheckAvailability);
    RunnerMergeAreaController::RunnerMergeAreaControllerInstantiated.Add(
        self, &UpgradeButtonController::CheckAvailability);
    // Placing a gate can free or fill a bench holder without any change in money.
    RunnerMergeGateController::OnGateObjectPlaced.Add(self, &UpgradeButtonController::CheckAvailability);
}

// Takes off the two bench subscriptions made in OnEnable; the money subscription is left to the
// base call.
void AddObjectButtonController::OnDisable() {
    UpgradeButtonController::OnDisable();
    auto* self = static_cast<UpgradeButtonController*>(this);
    RunnerMergeAreaController::RunnerMergeAreaControllerInstantiated.Remove(
        self, &UpgradeButtonController::CheckAvailability);
    RunnerMergeGateController::OnGateObjectPlaced.Remove(self, &UpgradeButtonController::CheckAvailability);
}

// The bench can only veto: a button the base has left disabled stays so even with room.
void AddObjectButtonController::CheckAvailability() {
    UpgradeButtonController::CheckAvailability();
    Button* b = button.Get();
    if (b && b->interactable && !BenchHasRoom()) DisableButton();
}

void AddObjectButtonController::Upgrade() {
    if (!CanPurchase() || !BenchHasRoom()) return;
    if (!objectTemplate) {
        // Nothing could be placed, so nothing may be charged.
        LogError("AddObjectButtonController: " + name() + " has no object template; nothing is bought");
        return;
    }
    // The object in its holder, the money and the price level become durable in one save.
    PrefsStore::Batch purchase(GetPrefs());
    RunnerMergeAreaController::instance->CreateNewGate(objectTemplate.Get());
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
