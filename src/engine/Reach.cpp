// Reach: the focus's place, taken once a frame.
#include "engine/Reach.h"

#include <cmath>

#include "engine/Transform.h"

namespace suds {

// Follow stores the focus as a weak handle and calls BeginFrame itself, so IsFar measures from the
// new focus at once instead of waiting for the next frame.
void Reach::Follow(Transform* focus, float radius) {
    const bool on = focus && radius > 0 && std::isfinite(radius);
    focus_ = on ? focus : nullptr;
    radius_ = on ? radius : 0;
    radius2_ = radius_ * radius_;
    active_ = false;
    BeginFrame();
}

void Reach::BeginFrame() {
    const Transform* focus = focus_.Get();
    active_ = focus != nullptr;
    if (active_) center_ = focus->position();
}

}  // namespace suds
