// PipeBoneController: the collapse of passed bones and the hiding of head bones, after every update.
#include "cleaning/PipeBoneController.h"

namespace suds {

void PipeBoneController::LateUpdate() {
    Transform* t = transform();
    if (headBone) {
        t->SetLocalScale(t->position().x < kHeadHideX ? math::kZero : math::kOne);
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
