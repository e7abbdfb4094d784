// RectTransform: the rectangle of a UI element, anchored to its parent's rectangle.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Screen.h"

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
class RectTransform : public ComponentT<RectTransform> {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;
    RectTransform(const RectTransform& o);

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
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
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
    // Moves the element when its parent rectangle changed size since the last call (the UI system
    // calls it every frame, parents first).
    void Settle();

private:
    struct Frame {
        Vec2 size{0, 0};
        Vec2 pivot{0.5f, 0.5f};
    };
    Frame ParentFrame() const;
    // The pivot position, relative to the parent's pivot, at anchored position zero.
    Vec2 AnchorOffset() const;
    bool ParentChanged() const;
    Vec2 CurrentAnchored() const;
    Vec2 CorrectedLocalPosition() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The offset the Transform's local position was last laid out with, and for which parent.
    Vec2 appliedOffset_{0, 0};
    RefBase appliedParent_;
    bool applied_ = false;
    // Set on a copy: the template's anchored position, used unless the copy is moved before it settles.
    bool copyPending_ = false;
    Vec2 copyAnchored_{0, 0};
    Vec3 copyLocal_{0, 0, 0};
};

}  // namespace suds
