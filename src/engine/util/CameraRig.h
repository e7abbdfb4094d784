// CameraRig: on the main camera; each late update it takes the pose of the winning virtual camera.
#pragma once

#include "engine/Component.h"
#include "engine/util/VirtualCamera.h"

namespace suds {

class CameraRig : public ComponentT<CameraRig> {
public:
    // Seconds to blend from the previous virtual camera when the winner changes; 0 cuts at once.
    float blendTime = 0;

    // The virtual camera driving this rig now, or null.
    VirtualCamera* activeCamera() const { return active_.Get(); }
    // The enabled, active virtual camera with the highest priority, or null.
    static VirtualCamera* FindBest();

    void LateUpdate() override;
    // Applies the winner's pose to this object (and its field of view to a Camera here), stepping a
    // blend by `dt` seconds.
    void Apply(float dt);

private:
    Ref<VirtualCamera> active_;
    Vec3 blendFromPos_{0, 0, 0};
    Quat blendFromRot_{1, 0, 0, 0};
    float blendFromFov_ = 60.f;
    float blendLeft_ = 0;
};

}  // namespace suds
