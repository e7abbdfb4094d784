// Camera rig: picks the winning virtual camera each frame and puts its pose on this camera.
#include "engine/util/CameraRig.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace suds {

// Scans the engine's objects on each call and keeps no cache; only a strictly higher priority
// replaces the best, so on a tie the camera visited first wins.
VirtualCamera* CameraRig::FindBest() {
    VirtualCamera* best = nullptr;
    Engine* e = Engine::TryGet();
    if (!e) return nullptr;
    e->ForEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy()) return true;
        for (VirtualCamera* v : o->GetComponents<VirtualCamera>())
            if (v->enabled() && (!best || v->priority > best->priority)) best = v;
        return true;
    });
    return best;
}

void CameraRig::LateUpdate() {
    Apply(Engine::Get().time.deltaTime);
}

void CameraRig::Apply(float dt) {
    Transform* self = transform();
    VirtualCamera* best = FindBest();
    if (!self || !best) {
        // The rig keeps its last pose, and the next winner cuts in instead of blending.
        active_ = nullptr;
        return;
    }
    Camera* cam = GetComponent<Camera>();
    if (best != active_.Get()) {
        // Must be read before active_ is overwritten below.
        bool hadOne = static_cast<bool>(active_);
        active_ = best;
        best->SnapToTargets();
        blendLeft_ = hadOne ? blendTime : 0.f;
        // Starting from the rig's own pose lets a switch in mid-blend carry on without a jump.
        blendFromPos_ = self->position();
        blendFromRot_ = self->rotation();
        blendFromFov_ = cam ? cam->fieldOfView : best->fieldOfView;
    } else {
        best->UpdateTargets(dt);
    }
    Transform* src = best->transform();
    Vec3 pos = src->position();
    Quat rot = src->rotation();
    float fov = best->fieldOfView;
    // The blendTime test also guards the division if it is set to 0 during a blend.
    if (blendLeft_ > 0 && blendTime > 0) {
        blendLeft_ = std::max(0.f, blendLeft_ - std::max(dt, 0.f));
        // With blendTime 2 and 1.5 seconds left, w is 0.25, eased to about 0.16.
        float w = 1.f - blendLeft_ / blendTime;
        w = w * w * (3.f - 2.f * w);  // ease in and out so the cut does not jerk
        pos = math::Lerp(blendFromPos_, pos, w);
        rot = glm::slerp(blendFromRot_, rot, w);
        fov = math::Lerp(blendFromFov_, fov, w);
    }
    self->SetPositionAndRotation(pos, rot);
    if (cam) cam->fieldOfView = fov;
}

}  // namespace suds
