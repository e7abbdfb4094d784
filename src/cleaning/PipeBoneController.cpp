// PipeBoneController: the collapse of passed bones and the hiding of head bones, after every update.
#include "cleaning/PipeBoneController.h"

namespace suds {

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
    if (t->position().z < head->transform()->position().z + kPassedMargin) {
        t->SetLocalScale(math::kZero);
        collapsed_ = true;
    }
}

}  // namespace suds
