// IdlePlayerController: joystick walking, picking units up, restacking them and handing them over.
#include "idle/IdlePlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "idle/ArcadeIdleGameController.h"
#include "idle/GenerateZoneController.h"
#include "idle/ZoneController.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

// Movement depends on these two events: the first supplies the joystick, the second takes it away.
// OnDestroy must remove the same object and method pairs.
void IdlePlayerController::Awake() {
    GamePlayPanel::OnGamePlayPanelShown.Add(this, &IdlePlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.Add(this, &IdlePlayerController::UnsetGameplayPanelVariable);
    subscribed_ = true;
}

void IdlePlayerController::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    GamePlayPanel::OnGamePlayPanelShown.Remove(this, &IdlePlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.Remove(this, &IdlePlayerController::UnsetGameplayPanelVariable);
}

// Setting canPlayerMove is not enough to walk: FixedUpdate also wants a joystick, which arrives
// through SetGameplayPanelVariable.
void IdlePlayerController::Start() {
    canPlayerMove = true;
    rb = GetComponent<Rigidbody>();
    anim = GetComponent<Animator>();
    if (Rigidbody* body = rb.Get()) {
        // The body may only slide in x and z; facing is written straight to the transform in
        // MovePlayer.
        body->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    } else {
        LogError("IdlePlayerController on '" + name() + "': no Rigidbody; the character cannot walk");
    }
    collectedResources.clear();
}

void IdlePlayerController::SetGameplayPanelVariable() {
    // Raised before the joystick is fetched, so that listeners have had their turn when the panel
    // is read.
    OnIdlePlayerActive.Raise();
    canPlayerMove = true;
    GamePlayPanel* panel = PanelManager::GetPanel<GamePlayPanel>();
    joystick = panel ? panel->idleJoystick.Get() : nullptr;
}

void IdlePlayerController::UnsetGameplayPanelVariable() {
    joystick = nullptr;
    canPlayerMove = false;
}

// The order matters: MovePlayer sets the velocity, KeepInsideWalkArea then trims it and corrects
// the position, and the label is placed last so that it follows the corrected position.
void IdlePlayerController::FixedUpdate() {
    if (canPlayerMove && joystick) {
        MovePlayer();
        HandlePlayerAnimations();
        SetMaxTextPos();
    } else {
        ResetPlayer();
    }
    KeepInsideWalkArea();
    PlaceMaxText();
}

void IdlePlayerController::KeepInsideWalkArea() {
    // The y of these two-component bounds holds world z. Leaving here on inverted bounds is what
    // turns the fence off, and it also protects std::clamp below, which is undefined when the low
    // bound exceeds the high one.
    if (walkAreaMin.x > walkAreaMax.x || walkAreaMin.y > walkAreaMax.y) return;
    Rigidbody* body = rb.Get();
    Vec3 at = transform()->position();
    // The step about to be taken must not cross the fence either, so what pushes outward stops.
    const Vec3 next = body ? at + body->velocity * GetTime().fixedDeltaTime : at;
    if (body) {
        // Each axis is tested alone, so the character slides along a fence instead of sticking to
        // it. At x 4.9 with speed 10, a step of 0.02 s and a limit of 5, next.x is 5.1 and only
        // the x speed is cleared. Inward speed is kept, so a character outside can walk back.
        if ((next.x < walkAreaMin.x && body->velocity.x < 0) || (next.x > walkAreaMax.x && body->velocity.x > 0))
            body->velocity.x = 0;
        if ((next.z < walkAreaMin.y && body->velocity.z < 0) || (next.z > walkAreaMax.y && body->velocity.z > 0))
            body->velocity.z = 0;
    }
    // Trimming the velocity does not help a character that is already outside, so the position is
    // clamped as well; height is left alone.
    const Vec3 inside(std::clamp(at.x, walkAreaMin.x, walkAreaMax.x), at.y,
                      std::clamp(at.z, walkAreaMin.y, walkAreaMax.y));
    if (inside != at) transform()->SetPosition(inside);
}

void IdlePlayerController::MovePlayer() {
    Rigidbody* body = rb.Get();
    Joystick* stick = joystick.Get();
    if (!body || !stick) return;
    float speed = 0;
    if (playerSpeed) {
        speed = playerSpeed->Value;
    } else if (!warnedSpeed_) {
        warnedSpeed_ = true;
        LogError("IdlePlayerController on '" + name() + "': playerSpeed is not set; the character stands");
    }
    // Not normalised: the joystick's own range bounds it.
    const Vec3 direction = Vec3(1, 0, 0) * stick->Horizontal() + Vec3(0, 0, 1) * stick->Vertical();
    // A half-pushed stick gives half the speed: 0.5 on the horizontal axis at speed 6 yields an x
    // velocity of 3.
    body->velocity = Vec3(direction.x * speed, 0, direction.z * speed);
    // A centred stick keeps the last facing; normalising a zero vector would give an invalid
    // rotation.
    if (direction != Vec3(0)) transform()->SetLocalRotation(math::LookRotation(glm::normalize(direction)));
    // A finger lifted this frame stops the character where it is, facing the way it went.
    if (GetInput().GetPointerUp()) body->velocity = Vec3(0);
}

void IdlePlayerController::HandlePlayerAnimations() {
    Animator* a = anim.Get();
    Rigidbody* body = rb.Get();
    if (!a || !body) return;
    const Vec3 v = body->velocity;
    // The small threshold keeps leftover drift from playing the run animation.
    a->SetBool("Run", std::fabs(v.x) > 0.01f || std::fabs(v.z) > 0.01f);
    a->SetBool("Hold", !collectedResources.empty());
}

void IdlePlayerController::ResetPlayer() {
    Rigidbody* body = rb.Get();
    if (!body || body->velocity == Vec3(0)) return;
    body->velocity = Vec3(0);
    if (Animator* a = anim.Get()) a->SetBool("Run", false);
}

void IdlePlayerController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag(kZoneTag)) return;
    // Entering starts the zone's ring, and its transfer loop follows only when the ring has run
    // down; leaving early cancels both.
    if (auto* zone = other.GetComponent<ZoneController>()) zone->TriggerEnterWithPlayer(this);
}

void IdlePlayerController::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag(kZoneTag)) return;
    if (auto* zone = other.GetComponent<ZoneController>()) zone->TriggerExitWithPlayer();
}

// Strictly below the limit: with a capacity of 5, four carried units leave room and five do not.
bool IdlePlayerController::isAvailableForResource() const {
    return static_cast<float>(collectedResources.size()) < maxResourceCapacity;
}

void IdlePlayerController::GetResource(GameObject* resource, ArcadeIdleResourcesPtr resourcesData) {
    Transform* target = collectedResourceTarget.Get();
    if (!resource || !resourcesData || !target) {
        LogError(
            "IdlePlayerController: GetResource needs a unit, its kind and collectedResourceTarget; skipped");
        return;
    }
    // The unit counts as carried from this moment, before its flight ends, so
    // isAvailableForResource already includes it.
    collectedResources.insert(collectedResources.begin(), CarriedResource{resource, resourcesData});
    Transform* t = resource->transform();
    // The zone's own restack of this unit must not pull it back while it flies to the character.
    Tweens::Kill(t);
    t->SetParent(target, true);
    const float time = ArcadeIdleGameController::CollectTime();
    Tweens::LocalRotateQuat(t, Quat(1, 0, 0, 0), time).SetEase(Ease::Linear);
    // The aim is the carry point's world position as read here, and the character may walk on
    // during the flight. The restack on completion works in local coordinates and settles the unit
    // in its place.
    Tweens::Move(t, target->position(), time)
        .SetEase(Ease::Linear)
        .SetOwner(this)
        .OnStart([this] { AdjustPositionsOfResources(); })
        .OnComplete([this] { AdjustPositionsOfResources(); });
    if (auto* c = ArcadeIdleGameController::instance.Get())
        ArcadeIdleGameController::PlayAudio(c->collectAudio, this);
}

void IdlePlayerController::AdjustPositionsOfResources() {
    const float time = ArcadeIdleGameController::CollectTime();
    Vec3 offset(0);
    for (const CarriedResource& e : collectedResources) {
        GameObject* unit = e.resource.Get();
        if (!unit || !e.resourcesData) continue;
        Tweens::LocalMove(unit->transform(), offset, time).SetEase(Ease::Linear);
        offset.y += e.resourcesData->resourceHeight;
    }
    CheckMaxResources();
}

// Searches from the newest unit and hands over the first whose kind is still needed. With wood on
// index 0, stone on index 1, and needs of wood 0 and stone 2, the stone goes and the wood stays.
void IdlePlayerController::RequestResource(GenerateZoneController* creationZone) {
    if (!creationZone) return;
    for (size_t i = 0; i < collectedResources.size(); ++i) {
        const CarriedResource& e = collectedResources[i];
        for (const NeededResources& n : creationZone->neededResources) {
            if (!e.resourcesData || n.resource != e.resourcesData || n.need <= 0) continue;
            // Copied because e refers into the vector, and the erase below makes that reference
            // invalid.
            CarriedResource entry = e;
            // Taken off the list before the handover, so the restack that follows cannot pull the
            // unit back from the building.
            collectedResources.erase(collectedResources.begin() + static_cast<long>(i));
            creationZone->PlaceNewItem(entry);
            AdjustPositionsOfResources();
            if (auto* c = ArcadeIdleGameController::instance.Get())
                ArcadeIdleGameController::PlayAudio(c->dropAudio, this);
            // Must leave both loops here: after the erase, e and the index no longer describe the
            // unit being examined.
            return;
        }
    }
}

void IdlePlayerController::CheckMaxResources() {
    GameObject* label = maxText.Get();
    if (!label) return;
    const bool full = static_cast<float>(collectedResources.size()) == maxResourceCapacity;
    if (full) {
        if (!label->activeSelf()) label->SetActive(true);
        PlaceMaxText();
    } else if (label->activeSelf()) {
        label->SetActive(false);
    }
}

void IdlePlayerController::SetMaxTextPos() {
    GameObject* label = maxText.Get();
    if (label && label->activeSelf() && static_cast<float>(collectedResources.size()) == maxResourceCapacity)
        PlaceMaxText();
}

// The offset is added along world axes and the rotation is identity, so the label does not swing
// round as the character turns. A character at (3, 0, 5) has it at (3, 2.5, 3).
void IdlePlayerController::PlaceMaxText() {
    if (GameObject* label = maxText.Get())
        label->transform()->SetPositionAndRotation(transform()->position() + kMaxTextOffset,
                                                   Quat(1, 0, 0, 0));
}

}  // namespace suds
