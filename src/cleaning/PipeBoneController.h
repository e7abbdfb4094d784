// PipeBoneController: a bone of the soap pipe; bones the head has passed collapse, head bones hide while the
// head is far to the left.
#pragma once

#include "engine/Engine.h"
#include "engine/util/RunState.h"

namespace suds {

class PipeBoneController : public ComponentT<PipeBoneController>, private PoseWatcher {
public:
    static constexpr float kPassedMargin = 0.3f;
    static constexpr float kHeadHideX = -4.2f;

    Ref<GameObject> headPipe;
    bool headBone = false;

    // A far bone is neither passed nor on the runner: nothing to do until it comes near.
    PipeBoneController() { SetSleepsWhenFar(true); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // A track-side bone stays where it is while the pipe stands still: its world position is kept and
    // worked out again only after a move of the bone or of a parent.
    struct PoseCache {
        bool watching = false;
        uint8_t moved = 1;
        Vec3 position{0, 0, 0};
    };
    void OnPoseChanged(int key, bool hierarchy) override;
    Vec3 Position();

    bool collapsed_ = false;  // a passed bone never comes back
    RunState<PoseCache> cache_;
};

}  // namespace suds
