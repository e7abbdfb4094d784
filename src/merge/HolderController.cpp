// HolderController: picking a gate up, taking one in, and the hover highlight of in-level holders.
#include "merge/HolderController.h"

#include "merge/MergeGateController.h"

namespace suds {

// Paints an in-level holder while a dragged gate points at it and restores its look afterwards.
// Start keeps the texture that the restore needs, and isDetected pairs the two steps, so repeated
// calls change nothing.
void HolderController::Start() {
    if (holderType != inGame) return;
    if (MeshRenderer* mesh = Mesh()) texture = mesh->material()->GetTexture(kTextureProperty);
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
        // A holder without a texture at Start only gets its idle colour back.
        if (!texture.empty()) m->SetTexture(kTextureProperty, texture);
        m->color = kIdleColor;
    }
    isDetected = false;
}

}  // namespace suds
