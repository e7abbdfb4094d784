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

    std::vector<Ref<HolderController>> holders;
    Ref<GameObject> objectPrefab;
    Ref<MergeGateController> selectedObject;
    Ref<HolderController> detectedArea;
    Ref<HolderController> previousDetectedArea;

    void Start() override;
    void LateUpdate() override;

    // Buys a gate onto the first free bench holder; nothing when the bench is full.
    void CreateNewGate();
    // Whether the bench has a free holder.
    bool IsMergeAreaEmpty();

    // Every active object tagged "Holder", in tag-search order.
    void BuildHolderRegistry();

private:
    void PointerPressed();
    void PointerHeld();
    void PointerReleased();
    bool registryBuilt_ = false;
};

}  // namespace suds
