// Joystick: turns a drag into a value inside the unit circle.
#include "engine/GameObject.h"
#include "engine/ui/Joystick.h"

#include "engine/ui/RectTransform.h"

namespace suds {

// Turns press, drag and release into a stick value and a handle position. A press first moves a
// floating background under the pointer, then marks the stick held and steers; drags steer only
// while it is held, and release or disabling clears the value, the hold and the handle. Each Steer
// measures the background's screen rectangle afresh.
RectTransform* Joystick::Background() const {
    if (RectTransform* bg = background.Get()) return bg;
    return GetComponent<RectTransform>();
}

void Joystick::Start() {
    RectTransform* bg = Background();
    // A background on the joystick's own object is left active, since hiding it would deactivate
    // the joystick too.
    if (mode == Mode::Floating && hideWhenReleased && bg && bg->gameObject() != gameObject())
        bg->gameObject()->SetActive(false);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    RectTransform* bg = Background();
    if (!bg) return;
    if (mode == Mode::Floating && bg->gameObject() != gameObject()) {
        // Activated before it is measured, because RectTransform::OnEnable may settle its
        // position, which the shift below builds on.
        bg->gameObject()->SetActive(true);
        Rect r = bg->ScreenRect();
        Vec2 shift = e.position - Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Transform* t = bg->transform();
        t->SetPosition(t->position() + Vec3(shift, 0));
    }
    held_ = true;
    Steer(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (held_) Steer(e.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    Reset();
    RectTransform* bg = Background();
    if (mode == Mode::Floating && hideWhenReleased && bg && bg->gameObject() != gameObject())
        bg->gameObject()->SetActive(false);
}

void Joystick::OnDisable() {
    Reset();
}

void Joystick::Steer(Vec2 p) {
    RectTransform* bg = Background();
    if (!bg) return;
    Rect r = bg->ScreenRect();
    Vec2 radius(r.width * 0.5f, r.height * 0.5f);
    if (radius.x <= 0 || radius.y <= 0) return;  // a collapsed background has no direction
    // With a 200 by 200 background at (100, 100), a pointer at (250, 200) gives (0.5, 0).
    Vec2 v = (p - Vec2(r.x, r.y) - radius) / radius;
    // The unused axis is dropped before the length is taken, so sideways movement counts towards
    // neither the dead zone nor the limit.
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    float len = glm::length(v);
    if (len <= deadZone) {
        v = Vec2(0);
    } else if (len > 1) {
        v /= len;
    }
    value_ = v;
    // The handle is a child of the background anchored at its centre.
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(v * bg->size() * 0.5f * handleRange);
}

void Joystick::Reset() {
    value_ = Vec2(0);
    held_ = false;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({0, 0});
}

}  // namespace suds
