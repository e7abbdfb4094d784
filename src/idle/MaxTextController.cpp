// MaxTextController: the full-load label floats over its parent, upright, every frame.
#include "idle/MaxTextController.h"

#include "idle/IdlePlayerController.h"

namespace suds {

void MaxTextController::Start() {
    playerTransform = transform()->parent();
}

void MaxTextController::Update() {
    if (Transform* p = playerTransform.Get())
        transform()->SetPositionAndRotation(p->position() + IdlePlayerController::kMaxTextOffset,
                                            Quat(1, 0, 0, 0));
}

}  // namespace suds
