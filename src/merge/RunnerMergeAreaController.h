// RunnerMergeAreaController: the runner-merge mode's pointer input and holder registry.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/Engine.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

class RunnerMergeAreaController
    : public ComponentT<RunnerMergeAreaController, Singleton<RunnerMergeAreaController>> {
public:
    static constexpr float kPressRayLength = 300.f;

    std::vector<Ref<RunnerHolderController>> holders;
    Ref<RunnerMergeGateController> selectedObject;
    Ref<RunnerHolderController> detectedArea;
    Ref<RunnerHolderController> previousDetectedArea;

    // Raised once the holder list is built at start.
    static inline Event<> RunnerMergeAreaControllerInstantiated;

    void Start() override;
    void LateUpdate() override;

    // Buys an object of `objectTemplate`'s kind onto the first free bench holder.
    void CreateNewGate(GameObject* objectTemplate);
    bool IsMergeAreaEmpty();
    void BuildHolderRegistry();

private:
    void PointerPressed();
    void PointerHeld();
    void PointerReleased();
    bool registryBuilt_ = false;
};

}  // namespace suds
