// MergeAreaController: the merge-gate mode's pointer input (pick up, drag, drop) and its holder registry.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/Engine.h"
#include "merge/HolderController.h"
#include "merge/MergeGateController.h"

namespace suds {

class MergeAreaController : public ComponentT<MergeAreaController, Singleton<MergeAreaController>> {
public:
    // How far the press ray from the camera looks for a holder.
    static constexpr float kPressRayLength = 300.f;

    // The gates on every holder are kept under the mode's own key, so a restart finds them again.
    static inline const std::string kBoardKey = "MergeGateBoard";

    std::vector<Ref<HolderController>> holders;
    int startGates = 0;  // free version-one gates when a round starts on an empty board
    bool roundOver = false;  // a won round: nothing more is stored until the next one
    Ref<GameObject> objectPrefab;
    Ref<MergeGateController> selectedObject;
    Ref<HolderController> detectedArea;
    Ref<HolderController> previousDetectedArea;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Buys a gate onto the first free bench holder; nothing when the bench is full.
    void CreateNewGate();
    // Whether the bench has a free holder.
    bool IsMergeAreaEmpty();

    // Every active object tagged "Holder", in tag-search order.
    void BuildHolderRegistry();
    // Each holder's gate version + 1 in registry order, 0 for none ("2,0,1"); a gate being dragged
    // still counts on the holder it came from.
    std::string BoardText() const;
    // Writes the board (saved by the purchase that made the change, or by SaveBoard).
    void WriteBoard();
    void SaveBoard();

private:
    void PointerPressed();
    void PointerHeld();
    void PointerReleased();
    void RestoreBoard();
    MergeGateController* MakeGate(HolderController* holder, int version);
    bool registryBuilt_ = false;
    bool subscribed_ = false;
};

}  // namespace suds
