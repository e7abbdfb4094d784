// PlayerController: the runner character: steering along the track, triggers, gate buffs, knockback,
// the character's side of the dispenser mini-game and the carried dispensers.
#pragma once

#include <memory>
#include <vector>

#include "core/ClampVariable.h"
#include "core/FloatVariable.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/SplineFollower.h"
#include "engine/util/VirtualCamera.h"
#include "runner/GateBuffType.h"

namespace suds {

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

    void Start() override;
    void Update() override;

    // Sets the follower's speed to playerSpeed.
    void SetPlayerSpeed();

    // Control schemes the level may use instead of spline steering.
    void Swipe();
    void SlideWithRigidbody();

private:
    void SplineMovement();
    void BeginRun();
    void PlatformTextureMovement();
    void Slide();
    void RotatingRun();
    float SpeedValue() const;
};

}  // namespace suds
