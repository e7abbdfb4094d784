// ZoneController: a ground patch the idle character trades with; a ring runs down, then a loop transfers.
#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace suds {

class ZoneController : public Component {
public:
    // The material property that draws the ring: 360 at rest, 0 when the transfers begin.
    static constexpr const char* kArcProperty = "_Arc1";
    static constexpr float kRingAtRest = 360.f;

    bool isZoneEnabled = false;  // the character stands in the zone
    Ref<GameObject> detectedPlayer;
    Ref<SpriteRenderer> zoneSpriteRenderer;
    Tween gateTween;
    RoutineId gateCoroutine = 0;

    virtual void TriggerEnterWithPlayer(Component* player);
    virtual void TriggerExitWithPlayer();
    // This kind's transfer loop with the character standing in the zone.
    virtual Routine BehaviourCoroutine(Component* player) = 0;

    // The ring's value now (360 when there is no renderer).
    float RingValue() const;

protected:
    ZoneController() = default;
    ZoneController(const ZoneController& o) : Component(o), zoneSpriteRenderer(o.zoneSpriteRenderer) {}
    void WriteRing(float value);

private:
    void StopTransfers();
    float ring_ = kRingAtRest;  // the value the ring tween drives
};

}  // namespace suds
