// BallController: the look of each level and the looping bounce.
#include "merge/BallController.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace suds {

// Levels count from zero, so 0 gives "one" and 4 gives "five"; -1 or 5 gives "?" instead of
// reading outside the table.
const char* BallController::LevelName(int level) {
    static const char* const kNames[] = {"one", "two", "three", "four", "five"};
    return level >= 0 && level < kLevelCount ? kNames[level] : "?";
}

void BallController::BallCreated(Vec3 creationPos, BallLevels level) {
    ballLevel = level;
    const size_t index = static_cast<size_t>(level);
    if (index < ballMaterials.size()) {
        if (auto* r = GetComponent<MeshRenderer>()) r->SetSharedMaterial(ballMaterials[index]);
    } else {
        // The ball keeps the material it already had, and the label and slot below are still set.
        LogError("BallController: no material for level " + std::string(LevelName(level)));
    }
    if (TextLabel* label = ballLevelText.Get()) label->text = LevelName(level);
    // This is the slot, not where the ball is now: a ball flying in already carries its goal here,
    // and a merge hands this value back as the free slot.
    movementStartPos = creationPos;
}

void BallController::DestroyBall() {
    StopBallMovement();
    Destroy(gameObject());
}

// The old bounce is killed first so that two endless loops never drive one transform. A larger
// speed means a slower bounce, since it is the length of a jump.
void BallController::StartBallMovement(float speed) {
    StopBallMovement();
    ballMovement = Tweens::Jump(transform(), movementStartPos, kJumpHeight, 1, speed).SetLoops(-1);
}

void BallController::StopBallMovement() {
    ballMovement.Kill();
    ballMovement = Tween();
}

// A ball still flying to its slot has no bounce yet, so it is left alone.
void BallController::IncreaseSpeed() {
    if (ballMovement.IsActive()) ballMovement.SetTimeScale(kFastTimeScale);
}

void BallController::DecreseSpeed() {
    if (ballMovement.IsActive()) ballMovement.SetTimeScale(1);
}

}  // namespace suds
