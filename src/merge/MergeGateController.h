// MergeGateController: a gate of the merge-gate mode: its version, its drag states and its flights.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"

namespace suds {

class HolderController;

class MergeGateController : public ComponentT<MergeGateController> {
public:
    enum AvailableVersions { one = 0, two = 1, three = 2, four = 3, five = 4 };
    enum CurrentStates {
        notSelected = 0,
        selected = 1,
        onMergeSpot = 2,
        onAvailableSpot = 3,
        onNotAvailableSpot = 4
    };
    static constexpr int kVersionCount = 5;

    // Where a dragged gate floats in front of the camera, and how far its target rays reach.
    static constexpr float kDragDistance = 15.f;
    static constexpr float kRayLength = 300.f;
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr float kOutlineWidth = 7.f;

    AvailableVersions availableVersion = one;
    bool isSelectable = false;
    Ref<HolderController> currentHolder;
    Ref<HolderController> lastHolder;
    Ref<GameObject> levelTextObject;
    Ref<GameObject> gateMesh;
    Ref<Outline> outline;
    Tween scaleUpTween;
    bool changedGreen = false;
    bool changedRed = false;
    CurrentStates currentState = notSelected;
    std::vector<MaterialPtr> levelTextMaterials;
    std::vector<Color> objectMaterials;
    // How far the scale springs out after a merge, on a bench holder and on an in-level holder; the
    // bench amount suits gates whose bench scale is about 100, so a scene with other scales sets its own.
    Vec3 benchPunch{30, 30, 30};
    Vec3 inGamePunch{0.2f, 0.2f, 0.2f};

    // A gate has finished flying into a holder, or a merge has finished.
    static inline Event<> OnGateObjectPlaced;

    void Start() override;

    AvailableVersions GetAvailableVersion() const { return availableVersion; }
    // Follows the pointer and answers the holder the gate points at, or null.
    HolderController* MoveGate(float xPos, float yPos, Vec3 rayDirection);
    // Picks the gate up when it may be picked up.
    bool IsSelectable();
    void GateSelected();
    void GatePlaced(HolderController* detectedArea);
    void ResetMaterial();
    void UpgradeGate();
    void ActivateGate(int version);
    // The punch of a merge, also played when a run passes the gate.
    void PunchScale();

    // The object tagged "Holder" that most of the parallel rays from `origin` along `direction` hit
    // first, or null; ties go to the holder hit first in column order. Shared with the runner merge.
    static GameObject* VoteHolder(Vec3 origin, Vec3 direction);
    static HolderController* ThrowRay(Vec3 origin, Vec3 direction);

private:
    void ChangeMaterial(HolderController* target);
    void SetOutline(bool green);
    void ChangeScale(float target);
    void SnapInto(HolderController* holder, bool rotate);
    void Merge(HolderController* target);
    void Placed();
};

}  // namespace suds
