// Reach: how far from a focus (a level's camera, say) the world is worked on in full every frame.
// Beyond it nothing can be seen in any detail nor be reached within the next seconds, so the
// engine leaves out work there that nothing near depends on: the in-between frames of a far
// object's tweens, and the frame hooks of the components that ask to sleep while far (see
// Component::SetSleepsWhenFar). A level then costs per frame what is around the camera, however
// long it is laid out. Off until a scene asks for it; every scene load turns it off again.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace suds {

class Transform;

class Reach {
public:
    // Everything farther than `radius` from `focus` is far. A null focus, or a radius that is not
    // positive, turns the reach off: everything is near.
    void Follow(Transform* focus, float radius);
    void Clear() { Follow(nullptr, 0); }
    bool active() const { return active_; }
    float radius() const { return radius_; }
    // Takes the focus's place for this frame; the engine calls it as the frame begins, so every
    // answer of a frame is measured from the same point. Off once the focus is gone.
    void BeginFrame();
    bool IsFar(const Vec3& world) const {
        if (!active_) return false;
        const Vec3 d = world - center_;
        return d.x * d.x + d.y * d.y + d.z * d.z > radius2_;
    }

private:
    Ref<Transform> focus_;
    Vec3 center_{0, 0, 0};
    float radius_ = 0;
    float radius2_ = 0;
    bool active_ = false;
};

}  // namespace suds
