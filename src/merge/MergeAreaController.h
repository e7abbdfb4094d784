// MergeAreaController: the merge-gate mode's board: buying onto the bench and the stored board; its
// pointer input and holder registry are the merge modes' shared ones (MergeAreaBase).
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "merge/HolderController.h"
#include "merge/MergeAreaBase.h"
#include "merge/MergeGateController.h"

namespace suds {

class MergeAreaController
    : public ComponentT<MergeAreaController,
                        MergeAreaBase<MergeAreaController, HolderController, MergeGateController>> {
public:
    static constexpr const char* kLogName = "MergeAreaController";

    // The gates on every holder are kept under the mode's own key, so a restart finds them again.
    static inline const std::string kBoardKey = "MergeGateBoard";

    int startGates = 0;      // free version-one gates when a round starts on an empty board
    bool roundOver = false;  // a won round: nothing more is stored until the next one
    Ref<GameObject> objectPrefab;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Buys a gate onto the first free bench holder; nothing when the bench is full.
    void CreateNewGate();
    // Each holder's gate version + 1 in registry order, 0 for none ("2,0,1"); a gate being dragged
    // still counts on the holder it came from.
    std::string BoardText() const;
    // Writes the board (saved by the purchase that made the change, or by SaveBoard).
    void WriteBoard();
    void SaveBoard();

private:
    friend class MergeAreaBase<MergeAreaController, HolderController, MergeGateController>;
    // The board stands still while a run passes its gates.
    bool InputLocked() const;
    void Pressed(HolderController*) {}
    void RestoreBoard();
    bool subscribed_ = false;
};

}  // namespace suds
