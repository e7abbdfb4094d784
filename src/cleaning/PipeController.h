// PipeController: the soap pipe beside the track: lays its segments out, gives segments and bones their
// components, starts their animations one after another and hangs the head segment on the player.
#pragma once

#include "engine/Engine.h"

namespace suds {

class PipeController : public ComponentT<PipeController> {
public:
    static constexpr float kSegmentLength = 4.f;
    static constexpr float kAnimationStagger = 0.05f;

    Ref<GameObject> player;  // child 0 of "Player Parent"
    Ref<GameObject> pipeHead;

    void OnEnable() override;

    // Waits index x 0.05 s, then enables the segment's animator.
    Routine PipeAnimation(Ref<GameObject> pipe, int index);

private:
    void FindPlayer();
    void InitializePipe();
    void SetUpSegment(GameObject* segment, GameObject* head, int k, int n);
    void SetUpHead(GameObject* head, int n);
    void AttachHead(GameObject* head);
    bool built_ = false;
};

}  // namespace suds
