// Joystick: an on-screen stick steered by a drag that starts inside its area.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/util/RunState.h"

namespace suds {

class RectTransform;

// The joystick's own rectangle (with a raycast-target image) is the area a drag must start in. The
// stick's value is the pointer's offset from the centre of `background`, divided by the background's
// radius and limited to the unit circle; values inside `deadZone` read as 0. The handle follows the
// value, `handleRange` radii from the centre at full tilt. Everything returns to 0 on release.
class Joystick : public ComponentT<Joystick>, public PointerHandler {
public:
    enum class Mode {
        Fixed,     // the background stays where the layout put it
        Floating,  // the background jumps to where the press began
    };
    enum class AxisOptions { Both, Horizontal, Vertical };

    Mode mode = Mode::Fixed;
    AxisOptions axisOptions = AxisOptions::Both;
    float handleRange = 1.f;
    float deadZone = 0.f;
    // Floating mode: hide the background (when it is another object) while the stick is released.
    bool hideWhenReleased = true;
    Ref<RectTransform> background;  // null: the joystick's own rectangle
    Ref<RectTransform> handle;      // optional

    float Horizontal() const { return value_->x; }
    float Vertical() const { return value_->y; }
    Vec2 Direction() const { return value_; }
    bool isHeld() const { return held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    RectTransform* Background() const;
    void Steer(Vec2 screenPoint);
    void Reset();
    RunState<Vec2> value_;
    RunState<bool> held_;
};

}  // namespace suds
