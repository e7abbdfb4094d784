// BallController: a ball of the merge-clicker mode: its level, its look and its bounce on its slot.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextLabel.h"

namespace suds {

class BallController : public ComponentT<BallController> {
public:
    enum BallLevels { one = 0, two = 1, three = 2, four = 3, five = 4 };
    static constexpr int kLevelCount = 5;
    static constexpr float kJumpHeight = 2.f;
    static constexpr float kFastTimeScale = 2.f;

    BallLevels ballLevel = one;
    Ref<TextLabel> ballLevelText;
    std::vector<MaterialPtr> ballMaterials;
    Tween ballMovement;
    Vec3 movementStartPos{0, 0, 0};
    // Where the label sits on the ball: neighbouring slots take turns, so two labels never meet.
    Vec3 labelOffset{0, 0, 0};
    Vec3 neighbourLabelOffset{0, 0, 0};
    float slotSpacing = 0.5f;

    // "one" .. "five".
    static const char* LevelName(int level);

    void BallCreated(Vec3 creationPos, BallLevels level);
    void DestroyBall();
    // Bounces on the slot for ever, one jump every `speed` seconds.
    void StartBallMovement(float speed);
    void StopBallMovement();
    BallLevels GetBallLevel() const { return ballLevel; }
    Vec3 GetBallMovementPos() const { return movementStartPos; }
    void IncreaseSpeed();
    void DecreseSpeed();
    bool IsBouncing() const { return ballMovement.IsActive(); }

private:
    // Tells the mode's controller of every landing since the last frame; each one earns.
    void CountBounces();
    int bouncesCounted_ = 0;
};

}  // namespace suds
