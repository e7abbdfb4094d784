// MergeAreaController: one pointer action per frame, after every update; buying onto the bench.
#include "merge/MergeAreaController.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "merge/GateRunController.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

void MergeAreaController::Awake() {
    Singleton<MergeAreaController>::Awake();
    if (isDuplicate()) return;
    MergeGateController::OnGateObjectPlaced.Add(this, &MergeAreaController::SaveBoard);
    subscribed_ = true;
}

void MergeAreaController::OnDestroy() {
    if (subscribed_) MergeGateController::OnGateObjectPlaced.Remove(this, &MergeAreaController::SaveBoard);
    subscribed_ = false;
}

void MergeAreaController::Start() {
    BuildHolderRegistry();
    RestoreBoard();
    bool any = false;
    for (const auto& h : holders) any = any || (h && h->GetCurrentObject());
    if (any || startGates <= 0) return;
    for (int i = 0; i < startGates && IsMergeAreaEmpty(); ++i) CreateNewGate();
    SaveBoard();
}

std::string MergeAreaController::BoardText() const {
    std::string out;
    for (size_t i = 0; i < holders.size(); ++i) {
        const HolderController* h = holders[i].Get();
        const MergeGateController* gate = h ? h->GetCurrentObject() : nullptr;
        if (!gate && h) gate = h->tempRemovedGate.Get();
        if (i > 0) out += ",";
        out += std::to_string(gate ? static_cast<int>(gate->GetAvailableVersion()) + 1 : 0);
    }
    return out;
}

void MergeAreaController::WriteBoard() {
    if (!roundOver) GetPrefs().SetString(kBoardKey, BoardText());
}

void MergeAreaController::SaveBoard() {
    if (roundOver) return;
    WriteBoard();
    GetPrefs().Save();
}

void MergeAreaController::RestoreBoard() {
    const std::string text = GetPrefs().GetString(kBoardKey, "");
    size_t holder = 0;
    for (size_t at = 0; at < text.size() && holder < holders.size(); ++holder) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        at = comma + 1;
        const int version = item.size() == 1 && item[0] >= '0' && item[0] <= '9' ? item[0] - '0' : -1;
        if (version < 0 || version > MergeGateController::kVersionCount) {
            LogWarning("MergeAreaController: the stored board holds " + item + "; that holder stays empty");
            continue;
        }
        if (version > 0 && holders[holder]) MakeGate(holders[holder].Get(), version - 1);
    }
}

MergeGateController* MergeAreaController::MakeGate(HolderController* holder, int version) {
    if (!objectPrefab) {
        LogError("MergeAreaController: no objectPrefab; no gate is made");
        return nullptr;
    }
    GameObject* obj = Instantiate(objectPrefab.Get(), holder->transform()->position(), Quat(1, 0, 0, 0));
    MergeGateController* gate = obj ? obj->GetComponent<MergeGateController>() : nullptr;
    if (!gate) {
        LogError("MergeAreaController: objectPrefab has no MergeGateController");
        if (obj) Destroy(obj);
        return nullptr;
    }
    obj->transform()->SetLocalScale(Vec3(0));
    gate->ActivateGate(version);
    gate->GatePlaced(holder);
    return gate;
}

void MergeAreaController::BuildHolderRegistry() {
    holders.clear();
    for (GameObject* obj : GameObject::FindGameObjectsWithTag(HolderController::kTag)) {
        if (!obj->activeInHierarchy()) continue;
        if (HolderController* h = obj->GetComponent<HolderController>()) holders.emplace_back(h);
    }
    registryBuilt_ = true;
}

void MergeAreaController::LateUpdate() {
    Input& input = GetInput();
    // The board stands still while a run passes its gates.
    if (GateRunController::IsRunning()) return;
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
    if (HolderController* holder = obj->GetComponent<HolderController>())
        selectedObject = holder->IsHolderSelectable();
}

void MergeAreaController::PointerHeld() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 p = GetInput().PointerPosition();
    detectedArea = selectedObject->MoveGate(p.x, p.y, cam->ScreenPointToRay(p).direction);
    HolderController* now = detectedArea.Get();
    if (now && now->GetHolderType() == HolderController::inGame) now->ChangeMaterial();
    HolderController* before = previousDetectedArea.Get();
    if (before && before != now && before->GetHolderType() == HolderController::inGame)
        before->ResetMaterial();
    previousDetectedArea = detectedArea;
}

void MergeAreaController::PointerReleased() {
    selectedObject->GatePlaced(detectedArea.Get());
    selectedObject = nullptr;
    detectedArea = nullptr;
    previousDetectedArea = nullptr;
}

bool MergeAreaController::IsMergeAreaEmpty() {
    // Buttons ask when they are enabled, which can be before this controller's first frame.
    if (!registryBuilt_) BuildHolderRegistry();
    for (const auto& h : holders)
        if (h && h->GetHolderType() == HolderController::mergeArea && h->IsHolderAvailable()) return true;
    return false;
}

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
    if (MakeGate(free, MergeGateController::one)) WriteBoard();
}

}  // namespace suds
