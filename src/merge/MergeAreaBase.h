// MergeAreaBase: what the input and holder registry of every merge mode do alike: one pointer action
// per frame (pick up, drag, drop), the holders tagged "Holder", whether the bench has room, and
// placing a new object on the first free bench holder.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/Engine.h"

namespace suds {

// `Self` gives the hooks `InputLocked()` and `Pressed(Holder*)` (after a press on a holder).
template <class Self, class Holder, class Held>
class MergeAreaBase : public Singleton<Self> {
public:
    // How far the press ray from the camera looks for a holder.
    static constexpr float kPressRayLength = 300.f;

    std::vector<Ref<Holder>> holders;
    Ref<Held> selectedObject;
    Ref<Holder> detectedArea;
    Ref<Holder> previousDetectedArea;

    void LateUpdate() override;
    // Whether the bench has a free holder.
    bool IsMergeAreaEmpty();
    // Every active object tagged "Holder", in tag-search order.
    void BuildHolderRegistry();

protected:
    MergeAreaBase() = default;
    MergeAreaBase(const MergeAreaBase&) = default;
    // The first free bench holder, or null.
    Holder* FreeBenchHolder();
    // A new object of `objectTemplate` at `version`, growing into `holder`; null, logged, without one.
    Held* PlaceNewObject(GameObject* objectTemplate, Holder* holder, int version);
    bool registryBuilt_ = false;

private:
    void PointerPressed();
    void PointerHeld();
    void PointerReleased();
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace suds
