// MergeHolderBase: what every holder of the merge modes does alike: holding one object, giving it up
// to a drag, taking one in, and whether it is free. Each mode's class adds what its mode does differently.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace suds {

// `Self` gives the hooks `ResetMaterial()` (the hover highlight off), `MayPickUp()` and `Stored()`
// (called after every change of the held object).
template <class Self, class Held>
class MergeHolderBase : public Component {
public:
    enum HolderType { mergeArea = 0, inGame = 1 };
    static inline const std::string kTag = "Holder";

    HolderType holderType = mergeArea;
    Ref<Held> currentGate;
    Ref<Held> tempRemovedGate;
    Vec3 localPosition{0, 0, 0};
    float gateScale = 1;
    std::string texture;
    bool isDetected = false;

    // Picks up the held object when it may be picked up; answers it, or null.
    Held* IsHolderSelectable();
    void HolderSelected();
    Held* GetCurrentObject() const { return currentGate.Get(); }
    // Whether an object rests here: one is set and it is the holder's only child.
    bool HoldsGate() const { return currentGate && transform()->childCount() == 1; }
    HolderType GetHolderType() const { return holderType; }
    Vec3 GetLocalPositionForObject() const { return localPosition; }
    float GetObjectScale() const { return gateScale; }
    // Free for a new object: nothing held, nothing taken out, and nothing still flying in. (A merge
    // clears the target's object while the upgraded one still sits in it.)
    bool IsHolderAvailable() const {
        return !currentGate && !tempRemovedGate && transform()->childCount() == 0;
    }
    void SetCurrentObject(Held* gate);

protected:
    MergeHolderBase() = default;
    MergeHolderBase(const MergeHolderBase&) = default;
    MeshRenderer* Mesh() const { return GetComponent<MeshRenderer>(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace suds
