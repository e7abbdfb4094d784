// IdlePlayerController: the arcade idle character, walking under the joystick with its carried stack.
#pragma once

#include <memory>
#include <vector>

#include "core/FloatVariable.h"
#include "core/GameEvents.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Joystick.h"
#include "idle/ArcadeIdleResources.h"

namespace suds {

class GenerateZoneController;

class IdlePlayerController : public ComponentT<IdlePlayerController> {
public:
    static constexpr const char* kZoneTag = "Zone";
    // Where the full-load label floats, from the character's position.
    static inline const Vec3 kMaxTextOffset{0, 2.5f, -2};

    // The gameplay panel shows its joystick on this; raised each time the panel is shown.
    static inline Event<>& OnIdlePlayerActive = GameEvents::IdlePlayerActive;

    Ref<Rigidbody> rb;  // taken from the own object at start
    Ref<Animator> anim;
    std::shared_ptr<FloatVariable> playerSpeed;
    Ref<Joystick> joystick;  // the gameplay panel's idle joystick while that panel is shown
    bool canPlayerMove = false;
    std::vector<CarriedResource> collectedResources;  // index 0 is the newest
    Ref<Transform> collectedResourceTarget;           // the carry point; every carried unit is its child
    float maxResourceCapacity = 0;
    Ref<GameObject> maxText;
    // The yard the character cannot leave (world x and z); no bound while min is above max.
    Vec2 walkAreaMin{1, 1};
    Vec2 walkAreaMax{-1, -1};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool isAvailableForResource() const;
    // Takes over a unit that a collect zone has just detached from its stack.
    void GetResource(GameObject* resource, ArcadeIdleResourcesPtr resourcesData);
    // Hands at most one carried unit that the building still needs to it.
    void RequestResource(GenerateZoneController* creationZone);

    void SetGameplayPanelVariable();
    void UnsetGameplayPanelVariable();

    void AdjustPositionsOfResources();
    void CheckMaxResources();
    void SetMaxTextPos();

private:
    void MovePlayer();
    void HandlePlayerAnimations();
    void ResetPlayer();
    void KeepInsideWalkArea();
    void PlaceMaxText();
    bool subscribed_ = false;
    bool warnedSpeed_ = false;
};

}  // namespace suds
