// HolderController: picking a gate up, taking one in, and the hover highlight of in-level holders.
#include "merge/HolderController.h"

#include "merge/MergeGateController.h"

namespace suds {

void HolderController::Start() {
    if (holderType != inGame) return;
    if (MeshRenderer* mesh = Mesh()) texture = mesh->material()->GetTexture(kTextureProperty);
}

bool HolderController::HoldsGate() const {
    return currentGate && transform()->childCount() == 1;
}

bool HolderController::IsHolderAvailable() const {
    // A merge clears the target's gate while the upgraded gate still sits in it; the holder is not
    // free until that gate is back.
    return !currentGate && !tempRemovedGate && transform()->childCount() == 0;
}

MergeGateController* HolderController::IsHolderSelectable() {
    if (!HoldsGate()) return nullptr;
    MergeGateController* gate = currentGate.Get();
    if (!gate->isSelectable) return nullptr;
    gate->GateSelected();
    HolderSelected();
    return gate;
}

void HolderController::HolderSelected() {
    tempRemovedGate = currentGate;
    currentGate = nullptr;
    if (holderType != inGame) return;
    ResetMaterial();
    if (MeshRenderer* mesh = Mesh()) mesh->SetEnabled(true);
}

void HolderController::SetCurrentObject(MergeGateController* gate) {
    tempRemovedGate = nullptr;
    currentGate = gate;
    if (holderType != inGame || !gate) return;
    ResetMaterial();
    if (MeshRenderer* mesh = Mesh()) mesh->SetEnabled(false);
}

void HolderController::ChangeMaterial() {
    if (holderType != inGame || isDetected) return;
    MeshRenderer* mesh = Mesh();
    if (!mesh) return;
    MaterialPtr m = mesh->material();
    m->ClearTexture(kTextureProperty);
    m->color = HoldsGate() ? kTakenColor : kFreeColor;
    isDetected = true;
}

void HolderController::ResetMaterial() {
    if (holderType != inGame || !isDetected) return;
    if (MeshRenderer* mesh = Mesh()) {
        MaterialPtr m = mesh->material();
        if (!texture.empty()) m->SetTexture(kTextureProperty, texture);
        m->color = kIdleColor;
    }
    isDetected = false;
}

}  // namespace suds
