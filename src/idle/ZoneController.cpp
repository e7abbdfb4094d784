// ZoneController: the ring that runs down under the character and starts the zone's transfer loop.
#include "idle/ZoneController.h"

#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "idle/ArcadeIdleGameController.h"

namespace suds {

float ZoneController::RingValue() const {
    SpriteRenderer* r = zoneSpriteRenderer.Get();
    return r ? r->sharedMaterial()->GetFloat(kArcProperty, kRingAtRest) : kRingAtRest;
}

void ZoneController::WriteRing(float value) {
    ring_ = value;
    SpriteRenderer* r = zoneSpriteRenderer.Get();
    if (!r) return;
    MaterialPtr m = r->material();
    m->SetFloat(kArcProperty, value);
    // The renderer draws a ring from its own arc property; it shows what the zone's property holds.
    m->SetFloat(SpriteRenderer::kArcProperty, value);
}

void ZoneController::StopTransfers() {
    gateTween.Kill(false);
    gateTween = Tween();
    StopRoutine(gateCoroutine);
    gateCoroutine = 0;
}

void ZoneController::TriggerEnterWithPlayer(Component* player) {
    if (!player) return;
    // A second enter without a leave must not start a second loop beside the first.
    StopTransfers();
    detectedPlayer = player->gameObject();
    isZoneEnabled = true;
    const float from = RingValue();
    const float speed = ArcadeIdleGameController::FillSpeed();
    const float duration = speed > 0 ? from / speed : 0.f;
    Ref<Component> who(player);
    gateTween = Tweens::To([this] { return ring_; }, [this](float v) { ring_ = v; }, 0.f, duration)
                    .SetEase(Ease::Linear)
                    .SetOwner(this)
                    .OnUpdate([this] { WriteRing(ring_ > 0 ? ring_ : 0.f); })
                    .OnComplete([this, who] {
                        gateTween = Tween();
                        WriteRing(0);
                        if (Component* p = who.Get(); p && isZoneEnabled)
                            gateCoroutine = StartRoutine(BehaviourCoroutine(p));
                    });
    ring_ = from;
}

void ZoneController::TriggerExitWithPlayer() {
    detectedPlayer = nullptr;
    isZoneEnabled = false;
    StopTransfers();
    WriteRing(kRingAtRest);
}

}  // namespace suds
