// LiquidLevelPouringSync: soap arrivals, pour steps, the empty cup, the drain and the floating body.
#include "cleaning/LiquidLevelPouringSync.h"

#include "cleaning/CupController.h"
#include "cleaning/MiniGameController.h"
#include "core/NumberText.h"
#include "engine/tween/Tweens.h"
#include "runner/PlayerController.h"

namespace suds {

// Keeps two measures of the cup's soap: the drawn liquid level, and cupValue, from which the
// pounds are worked out. Both start equal, rise together when the machine reports soap for this
// cup, and fall by separate step sizes while pouring. The liquid and the CupController sit on the
// parent object, while this object is the body that floats.
void LiquidLevelPouringSync::Awake() {
    rb = GetComponent<Rigidbody>();
    Transform* parent = transform()->parent();
    lv = parent ? parent->gameObject()->GetComponent<LiquidVolume>() : nullptr;
    if (!lv) {
        LogError("LiquidLevelPouringSync on \"" + name() + "\": the cup body has no liquid renderer");
        return;
    }
    PlaceFloatingBody();
    cupValue = lv->level;
}

void LiquidLevelPouringSync::OnEnable() {
    MiniGameController::OnSoapUpdate.Add(this, &LiquidLevelPouringSync::OnMachineSoapUpdated);
    PlayerController::OnSoapUpraded.Add(this, &LiquidLevelPouringSync::OnLiqColorChanged);
}

void LiquidLevelPouringSync::OnDisable() {
    MiniGameController::OnSoapUpdate.Remove(this, &LiquidLevelPouringSync::OnMachineSoapUpdated);
    PlayerController::OnSoapUpraded.Remove(this, &LiquidLevelPouringSync::OnLiqColorChanged);
}

CupController* LiquidLevelPouringSync::Cup() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<CupController>() : nullptr;
}

void LiquidLevelPouringSync::OnLiqColorChanged(Color color, int /*index*/) {
    if (LiquidVolume* liquid = lv.Get()) liquid->mainColor = color;
}

void LiquidLevelPouringSync::OnMachineSoapUpdated(GameObject* current) {
    Transform* parent = transform()->parent();
    // The event is shared by all listeners, so an arrival meant for another cup body is dropped
    // here.
    if (!parent || current != parent->gameObject()) return;
    LiquidVolume* liquid = lv.Get();
    if (!liquid) return;
    cupValue += fillSpeed;
    liquid->level += fillSpeed;
    CupController* cup = Cup();
    // Only the shown figure is capped; currentLbs below takes the full weight, so 72 pounds would
    // show as 60 but be stored as 72.
    float shown = cup ? std::min(cup->PoundsAt(cupValue), kDisplayCap) : 0.f;
    Ref<LiquidLevelPouringSync> self = this;
    Tweens::DelayedCall(0.05f, [self, shown] {
        LiquidLevelPouringSync* me = self.Get();
        if (!me) return;
        if (CupController* c = me->Cup()) {
            c->ShowPounds(shown);
            c->currentLbs = c->PoundsAt(me->cupValue);
        }
        if (me->rb) me->PlaceFloatingBody();
    }).SetLink(gameObject());
}

void LiquidLevelPouringSync::DecreaseLiquid() {
    LiquidVolume* liquid = lv.Get();
    if (!liquid || liquid->level < 0) return;
    cupValue -= decreasOfCupValue;
    liquid->level -= decreaseSpeed;
    if (CupController* cup = Cup()) {
        cup->ShowPounds(cup->PoundsAt(cupValue));
        LogInfo(NumberText::Format(cup->currentLbs));
    }
    // The test uses cupValue, not the drawn level: with a floor of 0.4, a step of 0.01 from 0.405
    // gives 0.395 and raises the event.
    if (cupValue <= CupController::kFloor) {
        isLiquidRunOut = true;
        OnCupRunOut.Raise();
    }
}

// Only the drawn level runs to zero, over half a second; cupValue and the pounds keep their last
// values.
void LiquidLevelPouringSync::miniGameEnded() {
    Ref<LiquidVolume> liquid = lv;
    if (!liquid) return;
    Tweens::To([liquid] { return liquid ? liquid->level : 0.f; },
               [liquid](float v) {
                   if (LiquidVolume* l = liquid.Get()) l->level = v;
               },
               0.f, 0.5f)
        .SetLink(gameObject());
}

void LiquidLevelPouringSync::PlaceFloatingBody() {
    LiquidVolume* liquid = lv.Get();
    if (!liquid) return;
    Transform* t = transform();
    Vec3 p = t->position();
    // The local y scale serves as the body's height: surface 2.0, scale 0.4 and sinkFactor 0.1 put
    // the centre at 1.7.
    p.y = liquid->surfaceHeight() - t->localScale().y * 0.5f - sinkFactor;
    t->SetPosition(p);
    // A full cup gives the body a new random tilt on each call; below that it stands upright.
    if (liquid->level >= 1.f) {
        Random& random = GetRandom();
        float x = random.Range(-15.f, 15.f), y = random.Range(-15.f, 15.f), z = random.Range(-15.f, 15.f);
        t->SetLocalRotation(math::Euler(x, y, z));
    } else {
        t->SetLocalRotation(Quat{1, 0, 0, 0});
    }
}

}  // namespace suds
