// MergeObjectBase: what every mergeable object of the merge modes does alike: following the pointer,
// the vote of the rays for the target holder, the outline, the scale pop and punch, the snap into a
// holder and the merge flight. Each mode's class adds what its mode does differently.
#pragma once

#include "engine/Engine.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"

namespace suds {

// `Self` gives: `kDragDistance`, `kLogName`, the static `OnGateObjectPlaced`, `ActivateGate(int)`,
// `Version()`, and the hooks `ChangeMaterial(Holder*)` (classify the target), `Picked()`,
// `Dropped(CurrentStates)`, `EquipOn(Holder*)` (true when the drop was taken care of) and
// `Upgraded(Holder*)`.
template <class Self, class Holder>
class MergeObjectBase : public Component {
public:
    enum CurrentStates {
        notSelected = 0,
        selected = 1,
        onMergeSpot = 2,
        onAvailableSpot = 3,
        onNotAvailableSpot = 4
    };
    static constexpr float kRayLength = 300.f;
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr float kOutlineWidth = 7.f;

    bool isSelectable = false;
    Ref<Holder> currentHolder;
    Ref<Holder> lastHolder;
    Ref<Outline> outline;
    Tween scaleUpTween;
    bool changedGreen = false;
    bool changedRed = false;
    CurrentStates currentState = notSelected;
    // How far the scale springs out after a merge, on a bench holder and on an in-level holder; the
    // bench amount suits objects whose bench scale is about 100, so a scene with other scales sets its own.
    Vec3 benchPunch{30, 30, 30};
    Vec3 inGamePunch{0.2f, 0.2f, 0.2f};

    // Follows the pointer and answers the holder the object points at, or null.
    Holder* MoveGate(float xPos, float yPos, Vec3 rayDirection);
    // Picks the object up when it may be picked up.
    bool IsSelectable();
    void GateSelected();
    void GatePlaced(Holder* detectedArea);
    // Outline off.
    void ResetMaterial();
    // The merged-into object: back into its holder one level up, with the punch.
    void UpgradeGate();
    // The punch of a merge, also played when a run passes the gate.
    void PunchScale();

    // The object tagged "Holder" that most of the parallel rays from `origin` along `direction` hit
    // first, or null; ties go to the holder hit first in column order.
    static GameObject* VoteHolder(Vec3 origin, Vec3 direction);

protected:
    MergeObjectBase() = default;
    MergeObjectBase(const MergeObjectBase&) = default;

    void SetOutline(bool green);
    // Pops the scale to 0.9 × target and grows it to the target.
    void ChangeScale(float target);
    // Into `holder`, rotating to rest, over `seconds`.
    void SnapInto(Holder* holder, float seconds);
    void Merge(Holder* target);
    void Placed();

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace suds
