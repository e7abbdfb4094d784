// PointerHandler: the pointer callbacks a UI element receives, and PointerEventData, what they are told.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace suds {

// One pointer event, in screen pixels with the origin at the bottom left.
struct PointerEventData {
    Vec2 position{0, 0};       // where the pointer is now
    Vec2 delta{0, 0};          // movement since the previous frame
    Vec2 pressPosition{0, 0};  // where the press began
    bool dragging = false;     // a drag has begun (the pointer left the drag threshold)
    Ref<GameObject> pressed;   // the element that took the press
    Ref<GameObject> hovered;   // the topmost raycast target under the pointer now (may be null)
};

// Mixed into a component that wants pointer events. The UI system finds the topmost raycast target
// under a press and walks up from it to the first object holding an active and enabled handler; every
// handler on that object hears the press and its drag, release and click.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    // A release over the same object that took the press.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

}  // namespace suds
