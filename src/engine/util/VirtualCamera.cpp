// Virtual camera: follows and looks at its optional targets.
#include "engine/util/VirtualCamera.h"

#include <cmath>

namespace suds {

void VirtualCamera::OnEnable() {
    snapped_ = false;
}

void VirtualCamera::SnapToTargets() {
    snapped_ = false;
    UpdateTargets(0);
}

void VirtualCamera::UpdateTargets(float dt) {
    Transform* self = transform();
    if (!self) return;
    if (Transform* f = follow.Get()) {
        Vec3 desired = f->position() + followOffset;
        if (followDamping > 0 && snapped_) {
            // Three time constants in `followDamping` seconds closes about 95% of the gap.
            float k = 1.f - std::exp(-3.f * std::max(dt, 0.f) / followDamping);
            self->SetPosition(math::Lerp(self->position(), desired, k));
        } else {
            self->SetPosition(desired);
        }
        snapped_ = true;
    }
    if (Transform* target = lookAt.Get()) {
        Vec3 dir = target->position() - self->position();
        if (glm::dot(dir, dir) > 1e-10f) self->SetRotation(math::LookRotation(dir));
    }
}

}  // namespace suds
