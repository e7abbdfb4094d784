// PlayerController: the runner character: steering along the track, triggers, gate buffs, knockback,
// the character's side of the dispenser mini-game and the carried dispensers.
#pragma once

#include <memory>
#include <vector>

#include "core/ClampVariable.h"
#include "core/FloatVariable.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/util/SplineFollower.h"
#include "engine/util/VirtualCamera.h"
#include "runner/GateBuffType.h"

namespace suds {

class MiniGameController;
class LiquidLevelPouringSync;

class PlayerController : public ComponentT<PlayerController> {
public:
    // Pixels of drag that move the character one unit sideways.
    static constexpr float kDragPixelsPerUnit = 100.f;
    static constexpr float kStartSpeed = 4.f;

    // Designer values and state, in the order the level designer sees them.
    std::shared_ptr<FloatVariable> playerSpeed;
    std::shared_ptr<ClampVariable> platformLimits;
    float mouseStartPos = 0;
    float bandSpeed = 0;  // kept for old content; nothing reads it
    float timeLeft = 0.01f;
    bool isGameStarted = false;
    bool isMiniGame = false;
    bool isPlayerChanging = false;
    bool isMiniGameCupRunOut = false;
    Ref<GameObject> cup;
    float rotateSpeed = 0;
    float cupLbs = 0;
    Vec2 firstPressPos{0, 0};
    Vec2 secondPressPos{0, 0};
    Vec2 currentSwipe{0, 0};
    float cupLevel = 0;
    float cupValue = 0;
    Ref<Rigidbody> rb;
    Ref<SplineFollower> follower;
    Ref<VirtualCamera> levelCamera;
    Ref<GameObject> pipeHead;
    Ref<GameObject> pipeController;
    Ref<GameObject> pipeConnection;
    std::vector<Ref<GameObject>> bandList;
    std::vector<Ref<GameObject>> platformObstacles;
    Ref<GameObject> currentDispenser;            // the dispenser of the pit the character is over
    Ref<MiniGameController> miniGameController;  // the machine entered
    Ref<GameObject> knives;
    Ref<GameObject> dispensers;     // its children are the carried dispensers
    Ref<GameObject> tutorialTexts;  // optional: child 0 goes at the first cut, child 1 with the cup
    std::vector<Color> soapColors;
    int soapIndex = 0;
    // The machine's end point and its shelf of finished dispensers, handed over by the machine when
    // the mini-game is entered.
    Ref<GameObject> miniGameEnd;
    Ref<GameObject> activatedDispenser;

    // Raised once per level, at the first frame with the gameplay panel current.
    static inline Event<> OnGameStarted;
    static inline Event<> OnMiniGameEnd;
    // A carried dispenser reached its place: (dispenser, its first child, soap index).
    static inline Event<GameObject*, GameObject*, int> OnShootStart;
    // The character touched an end-game obstacle.
    static inline Event<> OnShootEnd;
    // The run's soap colour and index: when the player starts and after each soap upgrade.
    static inline Event<Color, int> OnSoapUpraded;
    // Gate buffs, each with the gate amount times its factor.
    static inline Event<float> OnRangeUpgraded;
    static inline Event<float> OnFireRateUpgraded;
    static inline Event<float> OnAmountUpgraded;
    static inline Event<float> OnCutRateUpgraded;
    static inline Event<float> OnCutLengthUpgraded;
    static inline Event<float> OnCutAreaUpgraded;
    static inline Event<float> OnCutPowerUpgraded;

    static constexpr float kMiniGameTickSeconds = 0.05f;
    static constexpr float kMaxKnockbackForce = 25.f;
    // Knockbacks one obstacle gives in a row before it steps aside for the runner.
    static constexpr int kMaxKnockbacksInARow = 2;
    // The stored level of the cut-rate upgrade and the seconds each purchase takes off a knife stroke.
    static inline const char* const kCutRateLevelKey = "CutRateLevel";
    static constexpr float kCutRateStepPerPurchase = 0.05f;
    // The share of the track an obstacle's knockback takes the runner back.
    static constexpr float kKnockbackShare = 0.01f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    // Sets the follower's speed to playerSpeed.
    void SetPlayerSpeed();
    // A knife cut a soap piece; only the first one shows (the first hint goes).
    void OnFirstCutSoap();
    // Raises the upgrade event of `buffType` with `amount` times the kind's factor.
    void UpgradePlayer(GateBuffType buffType, float amount);
    // After a cut-rate, income or soap upgrade: the character bounces.
    void PlayerUpgraded();
    // After a knife-level upgrade: the next soap colour.
    void OnSoapsUpgraded();
    // Knocks the character back by `forceAmount` percent of the track (at most 25) over `time`
    // seconds, or by `forceAmount` units of world z without the spline.
    void KnockbackPlayer(float forceAmount, float time, bool isUsingSpline);
    // The pour sync reports the cup empty: the character is moved on to the machine's end point.
    void OnCupRunOut();
    // The fill speed a pouring tick gives the dispenser under the cup.
    static float DispenserFillSpeed(float decreasOfCupValue, float cupLevel, float cupLbs,
                                    float dispenserLbs);

    // Control schemes the level may use instead of spline steering.
    void Swipe();
    void SlideWithRigidbody();

private:
    void OnObstacleHit(Collider& other);
    // The knives start each level as fast as the stored cut-rate upgrade level makes them.
    void CarryStoredCutRate();
    // Counts this hit: how many obstacle hits in a row came without getting further along the track.
    int CountHitInARow();
    float lastObstacleHitAt = 0;
    int obstacleHitsInARow = 0;
    void OnGateEntered(Collider& other);
    void OnMiniGameGate(Collider& other);
    void StartMiniGame();
    void TakeCup();
    void CupInHand();
    void StartPouring();
    void MiniGameTick();
    void MiniGamePlaying();
    void EndMiniGame(GameObject* other);
    void SetDispenserPositions();
    void DispensersNewPos();
    void DropFrontDispenser();
    void MoveDispenser(Transform* d, Vec3 localPosition, bool turn, bool startsShooting);
    void PlaceInRows(bool afterMiniGame);
    void AnnounceSoap();
    void SetTutorialHint(int child);
    void SplineMovement();
    void BeginRun();
    void PlatformTextureMovement();
    void Slide();
    void RotatingRun();
    float SpeedValue() const;

    // The cup's parts, found once when pouring starts.
    Ref<GameObject> cupBody_;
    Ref<ParticleSystem> pourStream_;
    Ref<GameObject> pourParticles_;
    Ref<LiquidLevelPouringSync> pourSync_;
};

}  // namespace suds
