// MergeRunnerPlayerController: the runner-merge character: steers along the spline, collects money,
// and an obstacle ends the run.
#pragma once

#include <memory>

#include "core/ClampVariable.h"
#include "core/FloatVariable.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/util/SplineFollower.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

class MergeRunnerPlayerController : public ComponentT<MergeRunnerPlayerController> {
public:
    static constexpr float kDragPixelsPerUnit = 100.f;

    std::shared_ptr<FloatVariable> playerSpeed;
    std::shared_ptr<ClampVariable> platformLimits;
    float mouseStartPos = 0;
    bool isGameStarted = false;
    bool isGamePlayPanelActive = false;
    float rotateSpeed = 0;
    Vec2 firstPressPos{0, 0};
    Vec2 secondPressPos{0, 0};
    Vec2 currentSwipe{0, 0};
    Ref<Rigidbody> rb;
    Ref<SplineFollower> follower;
    Ref<Animator> anim;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void SetPlayerSpeed();
    void SetGameplayPanelVariable() { isGamePlayPanelActive = true; }
    void UnsetGameplayPanelVariable() { isGamePlayPanelActive = false; }
    // What an equipped level shows on the character: nothing yet.
    void ResetCharacterSkin(RunnerMergeGateController::ObjectTypes newType);
    // Whether an obstacle has ended the run.
    bool crashed() const { return crashed_; }

private:
    void SplineMovement();
    bool crashed_ = false;
};

}  // namespace suds
