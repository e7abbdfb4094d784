// SoapChildController: the hit and the flight of a cut piece.
#include "cleaning/SoapChildController.h"

#include "core/AudioCues.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace suds {

namespace {
// One draw fills all three components, so a tumbling piece gets an equal angle on x, y and z.
Vec3 RandomTurn() {
    float r = static_cast<float>(GetRandom().Range(20, 100));
    return Vec3{r, r, r};
}
}  // namespace

// Both flags change together, so CanCut() turns false at once and a second blade contact finds the
// piece already taken. The body must stop being kinematic before the push, because a kinematic
// body ignores forces.
void SoapChildController::HitByKnife() {
    canCuttable = false;
    isDetected = true;
    if (auto* body = GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->AddForce(Vec3{0, 10, 0});
    }
}

void SoapChildController::SetCuttable() {
    canCuttable = true;
    isDetected = false;
}

// The collapsed test comes first and ignores x. With the connection at x = -4, a full-size bone at
// x = -6 yields the connection; with the connection at x = -7 that bone yields its own position.
Vec3 SoapChildController::RouteTarget(const GameObject* point, const GameObject* pipeConnection) {
    Vec3 p = point->transform()->position();
    if (!pipeConnection) return p;
    Vec3 c = pipeConnection->transform()->position();
    if (math::Approximately(point->transform()->localScale(), math::kZero)) return c;
    if (p.x < -5.f && c.x > p.x) return c;
    return p;
}

Routine SoapChildController::SoapMovement(Ref<GameObject> pipeStartPosition,
                                          std::vector<Ref<GameObject>> bonePos,
                                          Ref<GameObject> pipeConnection) {
    // The routine runs on the knife, so the piece can be destroyed during a wait; `self` is
    // checked after each one before members are touched.
    Ref<SoapChildController> self = this;
    co_await Wait(0.35f);
    if (!self) co_return;
    // Physics lets go here, after 0.35 s of free flight, so that the tweens and SetPosition alone
    // move the piece.
    if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = true;
    size_t a = 0;
    Transform* t = transform();
    Tweens::Scale(t, 0.75f, 0.2f);
    Tweens::Rotate(t, RandomTurn(), 0.2f);
    GameObject* start = pipeStartPosition.Get();
    Transform* entry =
        start && start->transform()->childCount() > 0 ? start->transform()->GetChild(0) : nullptr;
    if (entry) {
        AudioCues::Play(AudioCue::PipeIn);
        Tweens::Move(t, entry->position(), 0.2f).SetEase(Ease::Linear);
    } else {
        LogError("SoapChildController: the pipe start has no entry point (child 0); the piece skips the hop");
    }
    // Slightly longer than the 0.2 s hop, so the move tween is over before the loop sets positions
    // directly.
    co_await Wait(0.21f);
    while (self && a < bonePos.size()) {
        co_await Wait(0.01f);
        if (!self) co_return;
        Tweens::Rotate(t, RandomTurn(), 0.1f);
        if (GameObject* point = bonePos[a].Get()) {
            // Worked out at each step rather than up front, since bones move and collapse while
            // the piece travels.
            const Vec3 to = RouteTarget(point, pipeConnection.Get());
            // On the hose at a bone; the connection point is where the piece leaves it.
            t->SetPosition(to == point->transform()->position() ? to + kRideAbovePipe : to);
        }
        // Outside the bone check, so a destroyed last bone still delivers the piece.
        if (a + 1 == bonePos.size()) {
            OnSoapInMachine.Raise();
            gameObject()->SetActive(false);
        }
        ++a;
    }
}

}  // namespace suds
