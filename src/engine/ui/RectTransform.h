// RectTransform: the rectangle of a UI element, anchored to its parent's rectangle.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/util/RunState.h"

namespace suds {

class Canvas;

// Sits beside the Transform of a UI object. Units are canvas units (pixels outside a canvas).
//
// The anchors are fractions of the parent rectangle (0,0 bottom left, 1,1 top right); equal anchors
// pin a point, different anchors stretch the element with the parent. `sizeDelta` is the size beyond
// the anchor span; `anchoredPosition` is where the pivot sits relative to the anchor point (the pivot
// lerped between the anchors). The position is stored in the Transform's local position, so tweens
// and SetPosition move the element; when the parent rectangle changes size the element keeps its
// anchored position, and when it is re-parented it keeps what the re-parenting left. A copy made by
// Instantiate keeps the template's anchored position under its new parent unless it is placed
// explicitly.
//
// The queries below compute from the live hierarchy, so they are right at any moment; the UI system
// keeps its own per-frame layout cache and touches an element only when something it depends on
// changed.
class RectTransform : public ComponentT<RectTransform> {
public:
    enum class Axis { Horizontal, Vertical };

    // The frame a rectangle offers its children: its size and its pivot.
    struct Frame {
        Vec2 size{0, 0};
        Vec2 pivot{0.5f, 0.5f};
    };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    // Changing anchors or the pivot keeps the anchored position (the element moves with them).
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 p);
    Vec3 localScale() const;
    void SetLocalScale(const Vec3& s);

    // Size in canvas units: the anchor span of the parent plus `sizeDelta`.
    Vec2 size() const;
    // The rectangle in its own local units, relative to the pivot.
    Rect rect() const;
    // The rectangle in screen pixels (origin bottom left), through the parents up to the canvas; a
    // rotated element answers the box around its corners.
    Rect ScreenRect() const;
    // Maps this element's local units (origin at the pivot) to screen pixels, rotation included.
    Mat4 localToScreenMatrix() const;
    bool ContainsScreenPoint(Vec2 p) const { return ScreenRect().Contains(p.x, p.y); }
    // The rectangle's corners at the element's world pose (bottom left, top left, top right, bottom
    // right), after bringing its canvas's layout up to date. On a screen-space canvas world units
    // are screen pixels; on a world-space one they are the scene's.
    std::array<Vec3, 4> WorldCorners() const;

    // Sets the size along one axis to `size` whatever the anchors (adjusts `sizeDelta`).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);
    // Fills the parent: anchors 0..1, no size delta, no offset.
    void StretchToParent();
    // Fills the parent with insets (left, bottom, right, top) in canvas units.
    void StretchToParent(float left, float bottom, float right, float top);
    // Pins anchors and pivot to one point of the parent (e.g. {0,1} top left) and places it there.
    void AnchorTo(Vec2 point, Vec2 offset = {0, 0});

    // The canvas this element belongs to, or null.
    Canvas* canvas() const;
    // Moves the element when its parent rectangle changed size since it was last laid out.
    void Settle();
    // The same inside a frame the caller already knows (the UI system walks parents first).
    void SettleIn(const Frame& parent);
    // Size for a parent frame the caller already knows (not for a canvas, which sizes itself).
    Vec2 SizeIn(const Frame& parent) const;
    // Maps local units to the parent's local units, in a parent frame the caller already knows.
    Mat4 LocalMatrixIn(const Frame& parent) const;
    // Changes with anchors, pivot or size delta: lets a layout cache see that its inputs moved.
    uint32_t layoutVersion() const { return layoutVersion_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Frame ParentFrame() const;
    // The pivot position, relative to the parent's pivot, at anchored position zero.
    Vec2 AnchorOffsetIn(const Frame& parent) const;
    bool ParentChanged() const;
    Vec2 CurrentAnchored() const;
    Vec2 CurrentAnchoredIn(const Frame& parent) const;
    void Place(Vec2 anchored, const Frame& parent);
    void Changed();

    // Designer values.
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // How the Transform's local position was last laid out: the offset, the parent it was for and
    // the local position that came out. These travel with a copy: inside a copied tree the parent
    // handle is re-pointed at the copy, so a copied child keeps its placement; a copied root, whose
    // parent changed, keeps the template's anchored position (placedLocal_ - appliedOffset_).
    Vec2 appliedOffset_{0, 0};
    RefBase appliedParent_;
    Vec3 placedLocal_{0, 0, 0};
    bool applied_ = false;
    // False in a fresh copy until it is laid out or placed; an original starts laid out.
    RunState<bool> laidOutHere_{true};
    RunState<uint32_t> layoutVersion_;
};

}  // namespace suds
