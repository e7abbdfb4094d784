// MergeAreaController: one pointer action per frame, after every update; buying onto the bench.
#include "merge/MergeAreaController.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

void MergeAreaController::Start() {
    BuildHolderRegistry();
}

// The list is cleared first, so building again does not enter a holder twice. Holders inactive at
// this moment are left out until the next build.
void MergeAreaController::BuildHolderRegistry() {
    holders.clear();
    for (GameObject* obj : GameObject::FindGameObjectsWithTag(HolderController::kTag)) {
        if (!obj->activeInHierarchy()) continue;
        if (HolderController* h = obj->GetComponent<HolderController>()) holders.emplace_back(h);
    }
    registryBuilt_ = true;
}

// Only a new press needs the gameplay panel. Holding and releasing depend on selectedObject alone,
// so a drag already begun can still finish after the panel has closed.
void MergeAreaController::LateUpdate() {
    Input& input = GetInput();
    if (input.GetPointerDown() && PanelManager::IsPanelActive<GamePlayPanel>()) {
        PointerPressed();
        // A press and a release inside one frame: the gate goes straight back.
        if (input.GetPointerUp() && selectedObject) PointerReleased();
    } else if (input.GetPointer() && selectedObject) {
        PointerHeld();
    } else if (input.GetPointerUp() && selectedObject) {
        PointerReleased();
    }
}

void MergeAreaController::PointerPressed() {
    Camera* cam = Camera::main();
    // A press on a button belongs to the button, not to the board behind it.
    if (!cam || Engine::Get().ui().IsPointerOverUI()) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(GetInput().PointerPosition()), hit, kPressRayLength)) return;
    GameObject* obj = hit.gameObject.Get();
    if (!obj || !obj->CompareTag(HolderController::kTag)) return;
    // Asking is also the pick-up: on success the holder moves its gate from currentGate to
    // tempRemovedGate. A holder with nothing to pick up answers null, and the later branches then
    // stay idle.
    if (HolderController* holder = obj->GetComponent<HolderController>())
        selectedObject = holder->IsHolderSelectable();
}

void MergeAreaController::PointerHeld() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 p = GetInput().PointerPosition();
    // Null when the gate is over no holder; the code below and the release both allow for that.
    detectedArea = selectedObject->MoveGate(p.x, p.y, cam->ScreenPointToRay(p).direction);
    HolderController* now = detectedArea.Get();
    if (now && now->GetHolderType() == HolderController::inGame) now->ChangeMaterial();
    // Moving from holder A to holder B colours B and then resets A. While the gate stays over A,
    // before equals now and the highlight is kept.
    HolderController* before = previousDetectedArea.Get();
    if (before && before != now && before->GetHolderType() == HolderController::inGame)
        before->ResetMaterial();
    previousDetectedArea = detectedArea;
}

// detectedArea comes from the last held frame, and is null if there was none. All three references
// are cleared so that the next drag cannot drop onto this drag's holder.
void MergeAreaController::PointerReleased() {
    selectedObject->GatePlaced(detectedArea.Get());
    selectedObject = nullptr;
    detectedArea = nullptr;
    previousDetectedArea = nullptr;
}

// One free bench holder is enough: with five holders and four gates the answer is true. In-level
// holders do not count.
bool MergeAreaController::IsMergeAreaEmpty() {
    // Buttons ask when they are enabled, which can be before this controller's first frame.
    if (!registryBuilt_) BuildHolderRegistry();
    // The first test skips holders destroyed since the registry was built.
    for (const auto& h : holders)
        if (h && h->GetHolderType() == HolderController::mergeArea && h->IsHolderAvailable()) return true;
    return false;
}

// Takes the first free bench holder in registry order, using the same test as IsMergeAreaEmpty, so
// the two agree on whether there is room.
void MergeAreaController::CreateNewGate() {
    if (!registryBuilt_) BuildHolderRegistry();
    HolderController* free = nullptr;
    for (const auto& h : holders) {
        if (h && h->GetHolderType() == HolderController::mergeArea && h->IsHolderAvailable()) {
            free = h.Get();
            break;
        }
    }
    if (!free) return;
    if (!objectPrefab) {
        LogError("MergeAreaController: no objectPrefab; no gate is bought");
        return;
    }
    GameObject* obj = Instantiate(objectPrefab.Get(), free->transform()->position(), Quat(1, 0, 0, 0));
    MergeGateController* gate = obj ? obj->GetComponent<MergeGateController>() : nullptr;
    if (!gate) {
        LogError("MergeAreaController: objectPrefab has no MergeGateController");
        // The instance already exists at this point, so it is removed again and no stray object
        // stays on the board.
        if (obj) Destroy(obj);
        return;
    }
    obj->transform()->SetLocalScale(Vec3(0));
    // The level is set before placing, so the holder receives a finished level-one gate. Placing
    // uses the same GatePlaced call as a drop by hand.
    gate->ActivateGate(MergeGateController::one);
    gate->GatePlaced(free);
}

}  // namespace suds
