// MergeObjectBase: the shared drag, drop, snap and merge, made for the merge gate and the runner merge.
#include "merge/MergeObjectBase.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "merge/HolderController.h"
#include "merge/MergeGateController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

namespace {
// A local rotation, so the resting direction follows the holder once the object is its child.
const Vec3 kRestRotation{0, 90, 0};
constexpr float kPunchSeconds = 0.5f;
constexpr int kPunchVibrato = 6;
constexpr float kPickedScale = 1.2f;
}  // namespace

template <class Self, class Holder>
GameObject* MergeObjectBase<Self, Holder>::VoteHolder(Vec3 origin, Vec3 direction) {
    // 17 columns from +0.8 to -0.8, each of 8 rows from 0 down to -0.7: a patch under the pointer.
    std::vector<std::pair<GameObject*, int>> votes;
    for (int column = 0; column < 17; ++column) {
        // The offsets are along the world x and y axes, whatever the direction of the rays: column
        // 0 gives 0.8, column 8 gives 0 and column 16 gives -0.8.
        const float dx = 0.8f - 0.1f * static_cast<float>(column);
        for (int row = 0; row < 8; ++row) {
            const float dy = -0.1f * static_cast<float>(row);
            RaycastHit hit;
            if (!Physics::Raycast(Ray{origin + Vec3(dx, dy, 0), direction}, hit, kRayLength)) continue;
            GameObject* obj = hit.gameObject.Get();
            // A ray that meets something without the holder tag casts no vote, even if a holder
            // lies behind it.
            if (!obj || !obj->CompareTag(Holder::kTag)) continue;
            auto it = std::find_if(votes.begin(), votes.end(), [&](auto& v) { return v.first == obj; });
            if (it == votes.end()) {
                votes.emplace_back(obj, 1);
            } else {
                ++it->second;
            }
        }
    }
    GameObject* best = nullptr;
    int bestVotes = 0;
    for (auto& [obj, count] : votes) {
        // The strict comparison keeps the earlier entry on a tie: with 20 votes each, the holder
        // found first wins. No votes at all leaves best null.
        if (count > bestVotes) {
            best = obj;
            bestVotes = count;
        }
    }
    return best;
}

template <class Self, class Holder>
Holder* MergeObjectBase<Self, Holder>::MoveGate(float xPos, float yPos, Vec3 rayDirection) {
    Camera* cam = Camera::main();
    if (!cam) {
        LogError(std::string(Self::kLogName) + ": no main camera; " + name() + " cannot follow the pointer");
        return nullptr;
    }
    // The object moves before the vote because the rays start from its new position, not from the
    // camera.
    transform()->SetPosition(cam->ScreenToWorldPoint(Vec3(xPos, yPos, Self::kDragDistance)));
    GameObject* hit = VoteHolder(transform()->position(), rayDirection);
    Holder* target = hit ? hit->GetComponent<Holder>() : nullptr;
    // Null is passed on too, so that leaving a holder takes the state back to selected and clears
    // the outline.
    self().ChangeMaterial(target);
    return target;
}

// The two flags record which colour is showing, so a pointer resting on one holder does not
// rewrite the outline on every move. At most one of them is true, and they change even when there
// is no outline.
template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::SetOutline(bool green) {
    Outline* o = outline.Get();
    if (green && !changedGreen) {
        if (o) {
            o->width = kOutlineWidth;
            o->color = Color{0, 1, 0, 1};
        }
        changedGreen = true;
        changedRed = false;
    } else if (!green && !changedRed) {
        if (o) {
            o->width = kOutlineWidth;
            o->color = Color{1, 0, 0, 1};
        }
        changedRed = true;
        changedGreen = false;
    }
}

template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::ResetMaterial() {
    if (!changedGreen && !changedRed) return;
    if (Outline* o = outline.Get()) o->width = 0;
    changedGreen = changedRed = false;
}

// Not a plain query: a true answer means the object has already left its holder and is in the
// hand.
template <class Self, class Holder>
bool MergeObjectBase<Self, Holder>::IsSelectable() {
    if (!isSelectable) return false;
    GateSelected();
    return true;
}

template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::GateSelected() {
    transform()->SetParent(nullptr, true);
    // The old holder is kept as the place to return to if the drop fails; currentHolder stays
    // empty during the drag.
    lastHolder = currentHolder;
    currentHolder = nullptr;
    // Applied after the object has lost its parent, so 1.2 is its size in the world and does not
    // depend on the holder it came from.
    ChangeScale(kPickedScale);
    currentState = selected;
    self().Picked();
}

// Ends a drag, or places an object that was never dragged. The branch follows currentState as the
// last ChangeMaterial left it, and detectedArea is only used by the states that need a target. An
// object still in notSelected, its initial state, goes straight into the given holder.
template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::GatePlaced(Holder* detectedArea) {
    ResetMaterial();
    self().Dropped(currentState);
    switch (currentState) {
        case notSelected:
            currentHolder = detectedArea;
            lastHolder = nullptr;
            SnapInto(currentHolder.Get(), kSnapSeconds);
            break;
        case selected:
            // Dropped over nothing: the object goes back to the holder it was taken from.
            if (lastHolder && lastHolder->CompareTag(Holder::kTag)) {
                currentHolder = lastHolder;
                lastHolder = nullptr;
                SnapInto(currentHolder.Get(), kSnapSeconds);
            }
            break;
        case onAvailableSpot: {
            // When EquipOn answers true, the hook has dealt with the drop, and neither holder is
            // touched here.
            if (!detectedArea || self().EquipOn(detectedArea)) break;
            // The old holder is emptied before the new one is filled. Both can be the same holder,
            // since one whose object has been taken out is empty; in the other order that drop
            // would end with the holder cleared.
            if (Holder* from = lastHolder.Get()) from->SetCurrentObject(nullptr);
            currentHolder = detectedArea;
            lastHolder = nullptr;
            detectedArea->SetCurrentObject(&self());
            // Locked during the 0.1 second flight; Placed unlocks it.
            isSelectable = false;
            transform()->SetParent(detectedArea->transform(), true);
            ChangeScale(detectedArea->GetObjectScale());
            Tweens::LocalMove(transform(), detectedArea->GetLocalPositionForObject(), kSnapSeconds)
                .SetEase(Ease::Linear)
                .OnComplete([this] { Placed(); });
            break;
        }
        case onNotAvailableSpot:
            currentHolder = lastHolder;
            lastHolder = nullptr;
            SnapInto(currentHolder.Get(), kSnapSeconds);
            break;
        case onMergeSpot:
            Merge(detectedArea);
            break;
    }
}

// Hands the object to the holder at once and only then animates. The holder counts as occupied
// from the first frame, while the object cannot be picked up until Placed runs.
template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::SnapInto(Holder* holder, float seconds) {
    if (!holder) {
        // Only an object that never had a holder gets here; it would float where it was dropped.
        LogWarning(std::string(Self::kLogName) + ": " + name() + " has no holder to go to");
        return;
    }
    holder->SetCurrentObject(&self());
    isSelectable = false;
    transform()->SetParent(holder->transform(), true);
    ChangeScale(holder->GetObjectScale());
    Tweens::LocalRotate(transform(), kRestRotation, seconds).SetEase(Ease::Linear);
    Tweens::LocalMove(transform(), holder->GetLocalPositionForObject(), seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { Placed(); });
}

template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::Placed() {
    isSelectable = true;
    Self::OnGateObjectPlaced.Raise();
}

// The dragged object is the one used up: it flies to the target's object and is destroyed there,
// while the target's object stays and gains the level.
template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::Merge(Holder* target) {
    Self* upgraded = target ? target->GetCurrentObject() : nullptr;
    if (!upgraded) {
        LogWarning(std::string(Self::kLogName) + ": the merge target holds nothing; " + name() +
                   " goes back");
        // The changed state sends the second GatePlaced call down the branch that returns to
        // lastHolder. That branch ignores its argument, so null is fine and the call does not come
        // back here.
        currentState = onNotAvailableSpot;
        GatePlaced(nullptr);
        return;
    }
    // The object being merged into must stay put during the flight; UpgradeGate makes it
    // selectable again.
    upgraded->isSelectable = false;
    if (Holder* from = lastHolder.Get()) from->SetCurrentObject(nullptr);
    // The target's object remains its child and keeps its own currentHolder. The child count stops
    // the holder from looking free during the flight, and UpgradeGate finds its way back through
    // currentHolder.
    target->SetCurrentObject(nullptr);
    currentHolder = nullptr;
    lastHolder = nullptr;
    isSelectable = false;
    // The dragged object has no parent, so its local scale must match the other one's world scale,
    // not its local scale.
    ChangeScale(upgraded->transform()->lossyScale().x);
    Tweens::LocalRotate(transform(), kRestRotation, kSnapSeconds).SetEase(Ease::Linear);
    Ref<Self> into = upgraded;
    Tweens::Move(transform(), upgraded->transform()->position(), kSnapSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, into] {
            // The reference is looked up again on landing, since the other object may have gone
            // during the flight. The dragged one is removed and the event raised either way.
            if (Self* u = into.Get()) u->UpgradeGate();
            Destroy(gameObject());
            Self::OnGateObjectPlaced.Raise();
        });
}

template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::UpgradeGate() {
    Holder* holder = currentHolder.Get();
    if (holder) transform()->SetParent(holder->transform(), true);
    // One step up from the current version, for example from 0 to 1. The range check is left to
    // ActivateGate.
    self().ActivateGate(self().Version() + 1);
    // After the new level is set: a holder that keeps its content stores the new one.
    if (holder) {
        holder->SetCurrentObject(&self());
        self().Upgraded(holder);
    }
    PunchScale();
    isSelectable = true;
}

template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::PunchScale() {
    // A running scale tween is stopped and the resting scale restored before the punch. Otherwise
    // a second punch would start from a half-sprung size and settle there.
    scaleUpTween.Kill();
    Holder* holder = currentHolder.Get();
    const float scale = holder ? holder->GetObjectScale() : transform()->localScale().x;
    transform()->SetLocalScale(Vec3(scale));
    // An object without a holder is treated like one on the bench.
    const bool bench = !holder || holder->GetHolderType() == Holder::mergeArea;
    scaleUpTween =
        Tweens::PunchScale(transform(), bench ? benchPunch : inGamePunch, kPunchSeconds, kPunchVibrato, 1)
            .OnComplete([this] { scaleUpTween = Tween(); });
}

// With a target of 1.2 the scale jumps to 1.08 and grows to 1.2 in 0.1 seconds. An object already
// at the target size is left alone, without a pop.
template <class Self, class Holder>
void MergeObjectBase<Self, Holder>::ChangeScale(float target) {
    const Vec3 to(target);
    if (math::Approximately(transform()->localScale(), to)) return;
    scaleUpTween.Kill();
    transform()->SetLocalScale(to * 0.9f);
    scaleUpTween = Tweens::Scale(transform(), to, kSnapSeconds).SetEase(Ease::Linear).OnComplete([this] {
        scaleUpTween = Tween();
    });
}

// The template bodies are in this source file, so each pairing of object and holder in use has to
// be listed here.
template class MergeObjectBase<MergeGateController, HolderController>;
template class MergeObjectBase<RunnerMergeGateController, RunnerHolderController>;

}  // namespace suds
