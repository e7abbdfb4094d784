// RunnerMergeAreaController: one pointer action per frame (tapping the equipped object un-equips it)
// and buying onto the bench.
#include "merge/RunnerMergeAreaController.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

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

// Holders inactive at this moment are left out, and they stay out until the registry is built
// again.
void RunnerMergeAreaController::BuildHolderRegistry() {
    holders.clear();
    for (GameObject* obj : GameObject::FindGameObjectsWithTag(RunnerHolderController::kTag)) {
        if (!obj->activeInHierarchy()) continue;
        if (RunnerHolderController* h = obj->GetComponent<RunnerHolderController>()) holders.emplace_back(h);
    }
    registryBuilt_ = true;
}

void RunnerMergeAreaController::LateUpdate() {
    Input& input = GetInput();
    if (input.GetPointerDown() && PanelManager::IsPanelActive<GamePlayPanel>()) {
        PointerPressed();
        // A press and release in one frame are both handled here, otherwise the object would stay
        // in hand. No target has been looked for yet, so it is placed with a null holder.
        if (input.GetPointerUp() && selectedObject) PointerReleased();
    } else if (input.GetPointer() && selectedObject) {
        PointerHeld();
    } else if (input.GetPointerUp() && selectedObject) {
        PointerReleased();
    }
}

void RunnerMergeAreaController::PointerPressed() {
    Camera* cam = Camera::main();
    if (!cam || Engine::Get().ui().IsPointerOverUI()) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(GetInput().PointerPosition()), hit, kPressRayLength)) return;
    GameObject* obj = hit.gameObject.Get();
    if (!obj || !obj->CompareTag(RunnerHolderController::kTag)) return;
    RunnerHolderController* holder = obj->GetComponent<RunnerHolderController>();
    if (!holder) return;
    // Null when the holder has nothing to give, which also makes the rest of this press harmless.
    selectedObject = holder->IsHolderSelectable();
    // An equipped object was refused by IsHolderSelectable just above, so the press only un-equips
    // it.
    if (holder->GetHolderType() == RunnerHolderController::mergeArea && holder->GetBaseHolder())
        holder->Back2theArea();
}

void RunnerMergeAreaController::PointerHeld() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 p = GetInput().PointerPosition();
    detectedArea = selectedObject->MoveGate(p.x, p.y, cam->ScreenPointToRay(p).direction);
    RunnerHolderController* now = detectedArea.Get();
    RunnerHolderController* before = previousDetectedArea.Get();
    // Only an in-level holder that the pointer has just left is reset; staying on the same one
    // changes nothing.
    if (before && before != now && before->GetHolderType() == RunnerHolderController::inGame)
        before->ResetMaterial();
    previousDetectedArea = detectedArea;
}

void RunnerMergeAreaController::PointerReleased() {
    selectedObject->GatePlaced(detectedArea.Get());
    selectedObject = nullptr;
    // Clearing both areas keeps the next drag from dropping onto, or resetting, a holder of this
    // one.
    detectedArea = nullptr;
    previousDetectedArea = nullptr;
}

// True as soon as one bench holder is free, not when the whole bench is: with four of five filled
// it still answers true.
bool RunnerMergeAreaController::IsMergeAreaEmpty() {
    if (!registryBuilt_) BuildHolderRegistry();
    for (const auto& h : holders)
        if (h && h->GetHolderType() == RunnerHolderController::mergeArea && h->IsHolderAvailable())
            return true;
    return false;
}

void RunnerMergeAreaController::CreateNewGate(GameObject* objectTemplate) {
    if (!registryBuilt_) BuildHolderRegistry();
    RunnerHolderController* free = nullptr;
    // Takes the first free bench holder in registry order. With a full bench the call ends without
    // creating anything.
    for (const auto& h : holders) {
        if (h && h->GetHolderType() == RunnerHolderController::mergeArea && h->IsHolderAvailable()) {
            free = h.Get();
            break;
        }
    }
    if (!free) return;
    if (!objectTemplate) {
        LogError("RunnerMergeAreaController: no object template; nothing is bought");
        return;
    }
    GameObject* obj = Instantiate(objectTemplate, free->transform()->position(), Quat(1, 0, 0, 0));
    RunnerMergeGateController* object = obj ? obj->GetComponent<RunnerMergeGateController>() : nullptr;
    if (!object) {
        LogError("RunnerMergeAreaController: the template has no RunnerMergeGateController");
        // The instance already exists at this point, so it is destroyed to leave no stray object
        // in the scene.
        if (obj) Destroy(obj);
        return;
    }
    obj->transform()->SetLocalScale(Vec3(0));
    object->ActivateGate(RunnerMergeGateController::one);
    object->GatePlaced(free);
}

}  // namespace suds
