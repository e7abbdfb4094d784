// Pointer state from one frame to the next.
#include "engine/Input.h"

namespace suds {

void Input::BeginFrame(const PointerFrame& f) {
    down_ = f.pressed || (f.held && !wasHeld_);
    up_ = f.released || (!f.held && wasHeld_);
    if (f.pressed && f.released) up_ = true;
    held_ = f.held;
    delta_ = (wasHeld_ || f.held) ? f.position - position_ : Vec2(0);
    position_ = f.position;
    touchCount_ = f.touchCount;
    wasHeld_ = f.held;
    last_ = f;
    last_.pressed = last_.released = false;  // an edge is reported once
}

}  // namespace suds
