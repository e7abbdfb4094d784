// MergeClickerGameController: the merge-clicker mode: ten slots, buying and merging balls, the tap speed-up.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameController.h"
#include "merge/BallController.h"

namespace suds {

class MergeClickerGameController : public ComponentT<MergeClickerGameController, GameController> {
public:
    static inline Ref<MergeClickerGameController> instance;
    static constexpr int kSlotCount = 10;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kSpeedUpSeconds = 2.f;
    static inline const Vec3 kMergePoint{0, 1.5f, -3};

    Ref<GameObject> ballPrefab;
    std::array<std::vector<Ref<BallController>>, BallController::kLevelCount> ballsInGame;
    std::vector<Vec3> availablePositions;  // a stack: the back is taken first
    float gameSpeed = 1;
    RoutineId screenPressedCoroutine = 0;
    std::shared_ptr<AudioEvent> screenPressedSound;

    // Raised after a ball is created and again when a merge has finished.
    static inline Event<> OnUpgradeButtonPressedCompleted;

    void Awake() override;

    // Creates a ball on the next free slot: a level-one ball at the slot, any other flying there
    // from (xPos, yPos, zPos). Answers it, or null when there is no slot or no template.
    BallController* CreateBall(BallController::BallLevels ballLevel, float xPos, float yPos, float zPos);
    // Merges the first two balls of the lowest level that has two.
    void MergeBalls();
    bool CanMerge() const;
    bool CanAddBall() const { return !availablePositions.empty(); }
    void OnScreenPressed();

    // Every live ball, lowest level first, each level in order of creation.
    std::vector<BallController*> Balls() const;

private:
    Routine SpeedUp();
    void SetBounceTimeScale(bool fast);
    void FinishMerge(Ref<BallController> first, Ref<BallController> second, int level);
};

}  // namespace suds
