// BallController: the look of each level and the looping bounce.
#include "merge/BallController.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "merge/MergeClickerGameController.h"

namespace suds {

// The table follows the enum's order and must hold kLevelCount names; the range check keeps other
// values from reading past it.
const char* BallController::LevelName(int level) {
    static const char* const kNames[] = {"one", "two", "three", "four", "five"};
    return level >= 0 && level < kLevelCount ? kNames[level] : "?";
}

// Call before StartBallMovement, which bounces around the position stored here. A level without a
// material is logged, and the ball keeps its present look.
void BallController::BallCreated(Vec3 creationPos, BallLevels level) {
    ballLevel = level;
    const size_t index = static_cast<size_t>(level);
    if (index < ballMaterials.size()) {
        if (auto* r = GetComponent<MeshRenderer>()) r->SetSharedMaterial(ballMaterials[index]);
    } else {
        LogError("BallController: no material for level " + std::string(LevelName(level)));
    }
    movementStartPos = creationPos;
    if (TextLabel* label = ballLevelText.Get()) {
        label->text = LevelName(level);
        // Rounding absorbs float error in the position. With spacing 0.5, x 1.5 is slot 3, which
        // is odd and takes the neighbour offset.
        const int slot = slotSpacing > 0 ? static_cast<int>(std::lround(creationPos.x / slotSpacing)) : 0;
        label->transform()->SetLocalPosition(slot % 2 == 0 ? labelOffset : neighbourLabelOffset);
    }
}

void BallController::DestroyBall() {
    StopBallMovement();
    Destroy(gameObject());
}

void BallController::StartBallMovement(float speed) {
    StopBallMovement();
    // A new tween counts its time from zero, so the landings already reported must restart with
    // it.
    bouncesCounted_ = 0;
    ballMovement = Tweens::Jump(transform(), movementStartPos, kJumpHeight, 1, speed)
                       .SetLoops(-1)
                       .SetOwner(this)
                       .OnUpdate([this] { CountBounces(); });
}

void BallController::CountBounces() {
    const float loop = ballMovement.Duration(false);
    if (!(loop > 0)) return;
    // Whole loops completed so far. With a loop of 0.5 s and 1.6 s elapsed, 3 have landed; if 1
    // was already counted, 2 are reported together, so a slow frame loses none.
    const int landed = static_cast<int>(ballMovement.Elapsed(true) / loop);
    if (landed <= bouncesCounted_) return;
    const int fresh = landed - bouncesCounted_;
    bouncesCounted_ = landed;
    if (MergeClickerGameController* c = MergeClickerGameController::instance.Get())
        c->BallBounced(ballLevel, fresh);
}

void BallController::StopBallMovement() {
    ballMovement.Kill();
    ballMovement = Tween();
}

void BallController::IncreaseSpeed() {
    // Applies to the running tween only; a later StartBallMovement creates a fresh one.
    if (ballMovement.IsActive()) ballMovement.SetTimeScale(kFastTimeScale);
}

void BallController::DecreseSpeed() {
    if (ballMovement.IsActive()) ballMovement.SetTimeScale(1);
}

}  // namespace suds
