// MergeGateController: a gate of the merge-gate mode: its version, its looks and its sounds; the drag,
// drop and merge it shares with the runner merge's objects (MergeObjectBase).
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "merge/MergeObjectBase.h"

namespace suds {

class HolderController;

class MergeGateController
    : public ComponentT<MergeGateController, MergeObjectBase<MergeGateController, HolderController>> {
public:
    enum AvailableVersions { one = 0, two = 1, three = 2, four = 3, five = 4 };
    static constexpr int kVersionCount = 5;
    static constexpr const char* kLogName = "MergeGateController";
    // Where a dragged gate floats in front of the camera.
    static constexpr float kDragDistance = 15.f;

    AvailableVersions availableVersion = one;
    Ref<GameObject> levelTextObject;
    Ref<GameObject> gateMesh;
    std::vector<MaterialPtr> levelTextMaterials;
    std::vector<Color> objectMaterials;

    // A gate has finished flying into a holder, or a merge has finished.
    static inline Event<> OnGateObjectPlaced;

    void Start() override;

    AvailableVersions GetAvailableVersion() const { return availableVersion; }
    int Version() const { return static_cast<int>(availableVersion); }
    void ActivateGate(int version);
    static HolderController* ThrowRay(Vec3 origin, Vec3 direction);

private:
    friend class MergeObjectBase<MergeGateController, HolderController>;
    void ChangeMaterial(HolderController* target);
    void Picked();
    void Dropped(CurrentStates state);
    bool EquipOn(HolderController*) { return false; }
    void Upgraded(HolderController*) {}
};

}  // namespace suds
