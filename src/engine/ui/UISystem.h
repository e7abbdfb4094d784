// UISystem: routes the pointer to the topmost UI element under it and lists UI elements in draw order.
#pragma once

#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/PointerHandler.h"

namespace suds {

class Canvas;
class Graphic;
class Input;
class InputField;
class TextLabel;

// Once per frame, before the fixed steps and Update, the engine hands the frame's input here:
// - a press goes to the topmost raycast target under the pointer (canvases by sortingOrder, then
//   hierarchy order; inside a canvas later siblings and children draw on top); from there it walks
//   up to the first object with an active and enabled PointerHandler, which takes the press
//   (PointerDown) and hears the drag (BeginDrag once the pointer leaves `dragThreshold`, then Drag
//   on each move, EndDrag on release);
// - the release sends PointerUp and, when it happens over the object that took the press,
//   PointerClick;
// - the focused input field gets the frame's typed text.
class UISystem {
public:
    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 5.f;

    // Called once per frame before the fixed steps.
    void ProcessPointer(const Input& input);

    // Whether the pointer is over any raycast target this frame.
    bool IsPointerOverUI() const { return static_cast<bool>(hovered_); }
    // The topmost raycast target under the pointer this frame, or null.
    GameObject* hoveredObject() const { return hovered_.Get(); }
    // The object that took the current press, or null.
    GameObject* pressedObject() const { return pressed_.Get(); }

    // The topmost active, enabled raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPoint) const;

    // Root canvases (those not inside another canvas) that are active and enabled, bottom first.
    std::vector<Canvas*> Canvases() const;
    // Every active and enabled graphic on a canvas, in draw order: canvas order, then depth first in
    // hierarchy order (a parent before its children, earlier siblings first).
    void ForEachDrawable(const std::function<void(Graphic&, const Canvas&)>& fn) const;
    std::vector<Graphic*> Drawables() const;
    // Every active and enabled world-space text label, in hierarchy order.
    void ForEachWorldLabel(const std::function<void(TextLabel&)>& fn) const;

    // Keyboard focus.
    InputField* focusedField() const;
    void SetFocus(InputField* field);

    // Canvas bookkeeping (Canvas calls these).
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    // Brings every canvas Transform and anchored position up to date with the screen.
    void RefreshLayout();

private:
    GameObject* HandlerObject(GameObject* hit) const;
    void Send(GameObject* target, void (PointerHandler::*fn)(const PointerEventData&)) const;
    void PointerDown(const Input& input);
    void PointerMoved(const Input& input);
    void PointerUp(const Input& input);

    std::vector<Ref<Canvas>> canvases_;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;
    Ref<InputField> focused_;
    PointerEventData event_;
    bool dragging_ = false;
};

}  // namespace suds
