// VirtualCamera: a camera pose (moved by tweens or by follow targets) that the camera rig puts on the main
// camera.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace suds {

class VirtualCamera : public ComponentT<VirtualCamera> {
public:
    // The enabled virtual camera with the highest priority drives the main camera; ties go to the
    // earliest one in scene order.
    int priority = 10;
    float fieldOfView = 60.f;

    // Optional targets. With `follow` the camera keeps `followOffset` (world space) from it; with
    // `lookAt` it turns to face it. Without targets its own transform is the pose.
    Ref<Transform> follow;
    Vec3 followOffset{0, 6, -10};
    Ref<Transform> lookAt;
    // Seconds to close most of the gap to the follow position; 0 sticks to it.
    float followDamping = 0;

    // Moves the camera's own transform after its targets (the rig calls it before copying the pose).
    void UpdateTargets(float dt);
    // Places the camera at the follow position at once (no damping).
    void SnapToTargets();

    void OnEnable() override;
    bool targetsSnapped() const { return snapped_; }

private:
    bool snapped_ = false;
};

}  // namespace suds
