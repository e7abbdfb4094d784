// RunnerMergeAreaController: the runner merge's start report, un-equipping on a tap and buying onto the
// bench; its pointer input and holder registry are the merge modes' shared ones (MergeAreaBase).
#include "merge/RunnerMergeAreaController.h"

namespace suds {

// Turns pointer input into picking up, dragging and dropping bench objects, and places bought ones
// on a free holder. LateUpdate passes through PointerPressed, PointerHeld and PointerReleased,
// which share selectedObject; while it is null, holding and releasing do nothing. PointerHeld
// leaves the current target in detectedArea for the release to use. The holder registry is built
// here, or earlier by the first call that needs it.
void RunnerMergeAreaController::Start() {
    BuildHolderRegistry();
    RunnerMergeAreaControllerInstantiated.Raise();
}

void RunnerMergeAreaController::Pressed(RunnerHolderController* holder) {
    if (holder->GetHolderType() == RunnerHolderController::mergeArea && holder->GetBaseHolder())
        holder->Back2theArea();
}

void RunnerMergeAreaController::CreateNewGate(GameObject* objectTemplate) {
    if (RunnerHolderController* free = FreeBenchHolder())
        PlaceNewObject(objectTemplate, free, RunnerMergeGateController::one);
}

}  // namespace suds
