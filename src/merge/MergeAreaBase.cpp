// MergeAreaBase: the shared pointer input and registry, made for the merge gate and the runner merge.
#include "merge/MergeAreaBase.h"

#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "merge/HolderController.h"
#include "merge/MergeAreaController.h"
#include "merge/MergeGateController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGateController.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

// Turns pointer input into picking up, dragging and dropping held objects, and finds and fills
// bench holders. LateUpdate takes one branch per frame: a press chooses selectedObject, holding
// moves it and refreshes detectedArea, and a release hands that area to the object and clears the
// drag. The holders list is the registry the bench search reads, so its order decides which free
// place is used first.
template <class Self, class Holder, class Held>
void MergeAreaBase<Self, Holder, Held>::BuildHolderRegistry() {
    holders.clear();
    for (GameObject* obj : GameObject::FindGameObjectsWithTag(Holder::kTag)) {
        // Inactive holders are left out; one activated later joins only when the registry is built
        // again.
        if (!obj->activeInHierarchy()) continue;
        if (Holder* h = obj->GetComponent<Holder>()) holders.emplace_back(h);
    }
    registryBuilt_ = true;
}

template <class Self, class Holder, class Held>
void MergeAreaBase<Self, Holder, Held>::LateUpdate() {
    if (self().InputLocked()) return;
    Input& input = GetInput();
    // Only a press needs the active panel; a drag already begun can still move and be dropped
    // without it.
    if (input.GetPointerDown() && PanelManager::IsPanelActive<GamePlayPanel>()) {
        PointerPressed();
        // A press and a release inside one frame: the object goes straight back.
        if (input.GetPointerUp() && selectedObject) PointerReleased();
    } else if (input.GetPointer() && selectedObject) {
        PointerHeld();
    } else if (input.GetPointerUp() && selectedObject) {
        PointerReleased();
    }
}

template <class Self, class Holder, class Held>
void MergeAreaBase<Self, Holder, Held>::PointerPressed() {
    Camera* cam = Camera::main();
    // A press on a button belongs to the button, not to the board behind it.
    if (!cam || Engine::Get().ui().IsPointerOverUI()) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(GetInput().PointerPosition()), hit, kPressRayLength)) return;
    GameObject* obj = hit.gameObject.Get();
    if (!obj || !obj->CompareTag(Holder::kTag)) return;
    Holder* holder = obj->GetComponent<Holder>();
    if (!holder) return;
    selectedObject = holder->IsHolderSelectable();
    // Runs for a press on any holder, even when selectedObject came out null.
    self().Pressed(holder);
}

// Moving from holder A to B highlights B, resets A and remembers B; moving off to no holder just
// resets A. Needs a selectedObject, which LateUpdate tests before calling.
template <class Self, class Holder, class Held>
void MergeAreaBase<Self, Holder, Held>::PointerHeld() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 p = GetInput().PointerPosition();
    detectedArea = selectedObject->MoveGate(p.x, p.y, cam->ScreenPointToRay(p).direction);
    Holder* now = detectedArea.Get();
    if (now && now->GetHolderType() == Holder::inGame) now->ChangeMaterial();
    Holder* before = previousDetectedArea.Get();
    if (before && before != now && before->GetHolderType() == Holder::inGame) before->ResetMaterial();
    previousDetectedArea = detectedArea;
}

template <class Self, class Holder, class Held>
void MergeAreaBase<Self, Holder, Held>::PointerReleased() {
    // The area is null when the object is let go over no holder.
    selectedObject->GatePlaced(detectedArea.Get());
    selectedObject = nullptr;
    // Cleared so that the next drag cannot drop onto a holder found by this one.
    detectedArea = nullptr;
    previousDetectedArea = nullptr;
}

template <class Self, class Holder, class Held>
Holder* MergeAreaBase<Self, Holder, Held>::FreeBenchHolder() {
    // Buttons ask when they are enabled, which can be before this controller's first frame.
    if (!registryBuilt_) BuildHolderRegistry();
    for (const auto& h : holders)
        if (h && h->GetHolderType() == Holder::mergeArea && h->IsHolderAvailable()) return h.Get();
    return nullptr;
}

// True as soon as one bench holder is free, even if the others are taken; false on a full bench.
template <class Self, class Holder, class Held>
bool MergeAreaBase<Self, Holder, Held>::IsMergeAreaEmpty() {
    return FreeBenchHolder() != nullptr;
}

// The holder must not be null, as its position is read without a test; callers check it first.
template <class Self, class Holder, class Held>
Held* MergeAreaBase<Self, Holder, Held>::PlaceNewObject(GameObject* objectTemplate, Holder* holder,
                                                        int version) {
    if (!objectTemplate) {
        LogError(std::string(Self::kLogName) + ": no object template; nothing is made");
        return nullptr;
    }
    GameObject* obj = Instantiate(objectTemplate, holder->transform()->position(), Quat(1, 0, 0, 0));
    Held* object = obj ? obj->GetComponent<Held>() : nullptr;
    if (!object) {
        LogError(std::string(Self::kLogName) + ": the object template has no " + Held::kLogName);
        // A template of the wrong kind must not leave a stray object in the scene.
        if (obj) Destroy(obj);
        return nullptr;
    }
    obj->transform()->SetLocalScale(Vec3(0));
    // The version is set first, so the object already has it when it enters the holder.
    object->ActivateGate(version);
    // A new object is not selected yet, so it snaps into the holder, growing from 0.9 of its scale.
    object->GatePlaced(holder);
    return object;
}

// The bodies live in this file, so a further merge mode needs its own instantiation here to link.
template class MergeAreaBase<MergeAreaController, HolderController, MergeGateController>;
template class MergeAreaBase<RunnerMergeAreaController, RunnerHolderController, RunnerMergeGateController>;

}  // namespace suds
