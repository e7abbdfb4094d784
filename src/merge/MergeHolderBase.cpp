// MergeHolderBase: the shared holding, made for the merge gate and the runner merge.
#include "merge/MergeHolderBase.h"

#include "merge/HolderController.h"
#include "merge/MergeGateController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

template <class Self, class Held>
Held* MergeHolderBase<Self, Held>::IsHolderSelectable() {
    // The order matters because the object's IsSelectable also picks it up. The holder's own
    // conditions go first, and a refusal at any point leaves the holder unchanged.
    if (!HoldsGate() || !self().MayPickUp()) return nullptr;
    Held* object = currentGate.Get();
    if (!object->IsSelectable()) return nullptr;
    HolderSelected();
    return object;
}

template <class Self, class Held>
void MergeHolderBase<Self, Held>::HolderSelected() {
    // Remembering the removed object keeps IsHolderAvailable false during the drag, until
    // SetCurrentObject clears it.
    tempRemovedGate = currentGate;
    currentGate = nullptr;
    if (holderType != inGame) return;
    self().ResetMaterial();
    if (MeshRenderer* mesh = Mesh()) mesh->SetEnabled(true);
}

template <class Self, class Held>
void MergeHolderBase<Self, Held>::SetCurrentObject(Held* gate) {
    tempRemovedGate = nullptr;
    currentGate = gate;
    if (holderType == inGame && gate) {
        self().ResetMaterial();
        if (MeshRenderer* mesh = Mesh()) mesh->SetEnabled(false);
    }
    // Runs for null as well and after the fields have changed, so the hook sees the new content.
    self().Stored();
}

// The template bodies live in this source file, so a new pair of holder and object needs its own
// line here or it will not link.
template class MergeHolderBase<HolderController, MergeGateController>;
template class MergeHolderBase<RunnerHolderController, RunnerMergeGateController>;

}  // namespace suds
