// MergeClickerGameController: the merge-clicker mode: ten slots, buying and merging balls, the tap speed-up.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameController.h"
#include "core/UpgradeVariable.h"
#include "engine/ui/TextLabel.h"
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

    // The round: every landing of a ball earns by its level; the first ball of `winLevel` wins.
    // The board is kept under the mode's own key so that a restart finds it again.
    static inline const std::string kBoardKey = "MergeClickerBoard";
    // Bounce income is saved at most this often (a purchase or a merge saves it at once).
    static constexpr float kIncomeSaveSeconds = 1.f;
    std::vector<float> bounceIncome;  // money per landing, by level
    int winLevel = BallController::five;
    int startBalls = 0;         // free level-one balls when a round starts on an empty board
    Ref<TextLabel> resultText;  // on the level completed card
    // Their levels start again at 1 with every new round, so each round's prices are the same.
    std::vector<std::shared_ptr<UpgradeVariable>> roundUpgrades;

    // Raised after a ball is created and again when a merge has finished.
    static inline Event<> OnUpgradeButtonPressedCompleted;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Creates a ball on the next free slot: a level-one ball at the slot, any other flying there
    // from (xPos, yPos, zPos). Answers it, or null when there is no slot or no template.
    BallController* CreateBall(BallController::BallLevels ballLevel, float xPos, float yPos, float zPos);
    // Merges the first two balls of the lowest level that has two.
    void MergeBalls();
    bool CanMerge() const;
    bool CanAddBall() const { return !availablePositions.empty(); }
    void OnScreenPressed();
    // Pays `count` landings of a ball of `level`.
    void BallBounced(BallController::BallLevels level, int count);
    bool won() const { return won_; }
    // The board as stored: the levels of the balls in slot order ("0,0,2"), empty for none; a pair
    // flying together counts as the ball it becomes, so a save during the flight keeps what was paid for.
    std::string BoardText() const;

    // Every live ball, lowest level first, each level in order of creation.
    std::vector<BallController*> Balls() const;

private:
    Routine SpeedUp();
    void SetBounceTimeScale(bool fast);
    void FinishMerge(Ref<BallController> first, Ref<BallController> second, int level);
    void RestoreBoard();
    void RoundWon(int level);
    bool won_ = false;
    bool restoring_ = false;
    int mergingLevel_ = -1;  // the level of the pair flying together, which the board counts as merged
    bool incomeUnsaved_ = false;
    float sinceSave_ = 0;
};

}  // namespace suds
