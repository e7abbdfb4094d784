// KnifeController: the player's knife set: the chopping stroke, cuts of soap pieces, the route a cut piece
// takes along the pipe, and the knife-level, cut-area, cut-rate and cut-length upgrades.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Animator.h"

namespace suds {

class PlayerController;
class SoapChildController;

class KnifeController : public ComponentT<KnifeController> {
public:
    static constexpr float kMinFireRate = 0.15f;
    static constexpr float kMaxCutArea = 1.4f;
    static constexpr float kDownY = 1.5f;
    static constexpr float kUpY = 1.8f;

    // Designer values and state, in the order the level designer sees them.
    Ref<GameObject> player;
    Ref<GameObject> pipeController;
    Ref<GameObject> pipeHead;
    Ref<GameObject> pipeConnection;
    Ref<GameObject> pipeStartPosition;
    Ref<Animator> anim;
    int knifeIndex = 0;
    Ref<Collider> collider;
    float horizontalWaitTime = 1.f;  // seconds down: the cut length
    float verticalWaitTime = 0.6f;   // seconds to go down, and to come up
    float fireRate = 1.f;            // seconds between strokes, never below 0.15

    static inline Event<> OnKnifeUpgraded;
    // A knife cut a soap piece (the tutorial waits for the first).
    static inline Event<> OnSoapCut;
    // A knife cut a piece of a soap gate's bar: the gate.
    static inline Event<GameObject*> OnGateSoapCut;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    void KnifeInitiliaze();
    void OnGameStart();
    void OnWait();
    void OnKnifeLevelUpgraded();
    void OnCutRateIncrementalUpgrade();
    void OnCutRateUpgrade(float amount);
    void OnCutLengthUpgrade(float amount);
    void OnCutAreaUpgraded(float amount);

    // The route of a cut piece: the pipe start, the head's visible bones, then the visible bones of the
    // other segments from the last to the first.
    std::vector<Ref<GameObject>> BuildRoute() const;
    // Builds the piece's route and starts its flight on this knife.
    void SoapMovement(SoapChildController* piece);

    Routine KnifeMovement();
    Routine AnimationWait();

private:
    void TakeVariant(int index);
    void SetColliderEnabled(bool on);
    void Cut(SoapChildController* piece);
    PlayerController* PlayerComponent() const;
    RoutineId strokeRoutine_ = 0;
};

}  // namespace suds
