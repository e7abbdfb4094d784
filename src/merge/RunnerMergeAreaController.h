// RunnerMergeAreaController: the runner-merge mode's board (start report, un-equipping on a tap, buying).
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "merge/MergeAreaBase.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

class RunnerMergeAreaController
    : public ComponentT<
          RunnerMergeAreaController,
          MergeAreaBase<RunnerMergeAreaController, RunnerHolderController, RunnerMergeGateController>> {
public:
    static constexpr const char* kLogName = "RunnerMergeAreaController";

    // Raised once the holder list is built at start.
    static inline Event<> RunnerMergeAreaControllerInstantiated;

    void Start() override;

    // Buys an object of `objectTemplate`'s kind onto the first free bench holder.
    void CreateNewGate(GameObject* objectTemplate);

private:
    friend class MergeAreaBase<RunnerMergeAreaController, RunnerHolderController, RunnerMergeGateController>;
    bool InputLocked() const { return false; }
    // Tapping the equipped object on the bench un-equips it.
    void Pressed(RunnerHolderController* holder);
};

}  // namespace suds
