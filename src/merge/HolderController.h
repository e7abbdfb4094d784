// HolderController: a place that holds one gate: on the bench (merge area) or in the level.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "merge/MergeHolderBase.h"

namespace suds {

class MergeGateController;

class HolderController
    : public ComponentT<HolderController, MergeHolderBase<HolderController, MergeGateController>> {
public:
    static inline const std::string kTextureProperty = "_BaseMap";
    static constexpr Color kFreeColor{0, 1, 0, 130.f / 255.f};
    static constexpr Color kTakenColor{1, 0, 0, 130.f / 255.f};
    static constexpr Color kIdleColor{65.f / 255.f, 65.f / 255.f, 65.f / 255.f, 130.f / 255.f};

    void Start() override;

    // The hover highlight of an in-level holder: on while a dragged gate points at it.
    void ChangeMaterial();
    void ResetMaterial();

private:
    friend class MergeHolderBase<HolderController, MergeGateController>;
    bool MayPickUp() const { return true; }
    void Stored() {}
};

}  // namespace suds
