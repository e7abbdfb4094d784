// PipeBoneController: a bone of the soap pipe; bones the head has passed collapse, head bones hide while the
// head is far to the left.
#pragma once

#include "engine/Engine.h"

namespace suds {

class PipeBoneController : public ComponentT<PipeBoneController> {
public:
    static constexpr float kPassedMargin = 0.3f;
    static constexpr float kHeadHideX = -4.2f;

    Ref<GameObject> headPipe;
    bool headBone = false;

    void LateUpdate() override;

private:
    bool collapsed_ = false;  // a passed bone never comes back
};

}  // namespace suds
