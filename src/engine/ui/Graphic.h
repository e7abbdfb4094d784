// Graphic: the base of every drawable UI element (images, text labels).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace suds {

class Canvas;
class RectTransform;

// The front end draws graphics; the UI system hit-tests them. A graphic is a raycast target when
// `raycastTarget` is set and it is active and enabled; its alpha plays no part, so an invisible
// image can still catch touches. An override of HitTest may narrow the rectangle, never widen it
// (the UI system looks only at graphics whose rectangle holds the point). A subclass that overrides
// OnEnable, OnDisable or OnDestroy calls Graphic's, which tell the UI system the draw list changed.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The RectTransform beside it, or null (world-space text has none).
    RectTransform* rectTransform() const;
    // The canvas it is drawn on, or null.
    Canvas* canvas() const;
    // The colour to draw: `color` tinted by the state colour of a Button on the same object.
    Color DrawColor() const;
    // Whether a screen point (pixels, origin bottom left) falls on this graphic.
    virtual bool HitTest(Vec2 screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace suds
