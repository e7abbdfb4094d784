// MergeAreaController: buying onto the bench, the free gates of a new round and the stored board.
#include "merge/MergeAreaController.h"

#include <algorithm>

#include "merge/GateRunController.h"

namespace suds {

// Keeps the merge-gate board in the preferences as a short text and rebuilds it at the start.
// Awake subscribes SaveBoard to gate placement; Start builds the registry, restores the stored
// gates and hands out startGates if no holder has one. The text stores gates by registry position,
// so saving and restoring must see the holders in the same order.
void MergeAreaController::Awake() {
    Singleton<MergeAreaController>::Awake();
    if (isDuplicate()) return;
    MergeGateController::OnGateObjectPlaced.Add(this, &MergeAreaController::SaveBoard);
    subscribed_ = true;
}

void MergeAreaController::OnDestroy() {
    // A duplicate left Awake before subscribing and has nothing to remove.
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

// For "2,0,1" the first holder gets version 1, the second stays empty and the third gets version
// 0.
void MergeAreaController::RestoreBoard() {
    const std::string text = GetPrefs().GetString(kBoardKey, "");
    size_t holder = 0;
    for (size_t at = 0; at < text.size() && holder < holders.size(); ++holder) {
        // The last item has no comma, so its end is clamped to the text's length, and the loop
        // then stops.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        at = comma + 1;
        const int version = item.size() == 1 && item[0] >= '0' && item[0] <= '9' ? item[0] - '0' : -1;
        if (version < 0 || version > MergeGateController::kVersionCount) {
            LogWarning("MergeAreaController: the stored board holds " + item + "; that holder stays empty");
            // The loop still steps to the next holder, so a bad item does not shift those after
            // it.
            continue;
        }
        if (version > 0 && holders[holder])
            PlaceNewObject(objectPrefab.Get(), holders[holder].Get(), version - 1);
    }
}

bool MergeAreaController::InputLocked() const {
    return GateRunController::IsRunning();
}

void MergeAreaController::CreateNewGate() {
    HolderController* free = FreeBenchHolder();
    if (!free) return;
    if (PlaceNewObject(objectPrefab.Get(), free, MergeGateController::one)) WriteBoard();
}

}  // namespace suds
