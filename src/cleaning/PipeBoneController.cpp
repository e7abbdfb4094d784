// PipeBoneController: the collapse of passed bones and the hiding of head bones, after every update.
#include "cleaning/PipeBoneController.h"

namespace suds {

void PipeBoneController::OnEnable() {
    PoseCache& c = cache_;
    if (c.watching) return;
    c.moved = 1;
    transform()->AddPoseWatcher(this, 0, &c.moved);
    c.watching = true;
}

void PipeBoneController::OnDisable() {
    PoseCache& c = cache_;
    if (!c.watching) return;
    transform()->RemovePoseWatcher(this, 0);
    c.watching = false;
}

void PipeBoneController::OnPoseChanged(int /*key*/, bool /*hierarchy*/) {
    cache_->moved = 1;
}

Vec3 PipeBoneController::Position() {
    PoseCache& c = cache_;
    if (c.moved || !c.watching) {
        c.position = transform()->position();
        c.moved = 0;
    }
    return c.position;
}

void PipeBoneController::LateUpdate() {
    Transform* t = transform();
    if (headBone) {
        // Written only on a change, so a bone that stays as it is costs no matrix update.
        const Vec3& wanted = t->position().x < kHeadHideX ? math::kZero : math::kOne;
        if (t->localScale() != wanted) t->SetLocalScale(wanted);
        return;
    }
    if (collapsed_) return;
    GameObject* head = headPipe.Get();
    if (!head) return;
    if (Position().z < head->transform()->position().z + kPassedMargin) {
        t->SetLocalScale(math::kZero);
        collapsed_ = true;
    }
}

}  // namespace suds
