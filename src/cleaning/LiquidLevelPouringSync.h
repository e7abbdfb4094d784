// LiquidLevelPouringSync: the soap held by the cup: it rises with each piece the machine receives, falls with
// each pour step, reports an empty cup and drains at the end of the mini-game; it keeps a small body
// floating at the liquid surface.
#pragma once

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LiquidVolume.h"

namespace suds {

class CupController;

class LiquidLevelPouringSync : public ComponentT<LiquidLevelPouringSync> {
public:
    static constexpr float kDisplayCap = 60.f;  // pounds shown at most while soap arrives

    // Designer values and state, in the order the level designer sees them.
    float fillSpeed = 0.01f;
    float decreaseSpeed = 0.01f;
    float decreasOfCupValue = 0.01f;
    float sinkFactor = 0.1f;
    Ref<LiquidVolume> lv;  // the cup body's liquid
    Ref<Rigidbody> rb;     // the floating body
    bool isLiquidRunOut = false;
    float cupValue = 0;  // soap on the liquid's scale; 0.4 is the floor

    // Raised by every pour step once the cup is at its floor.
    static inline Event<> OnCupRunOut;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnMachineSoapUpdated(GameObject* current);
    void OnLiqColorChanged(Color color, int index);
    // One pour step.
    void DecreaseLiquid();
    // The mini-game ended: the liquid drains away.
    void miniGameEnded();
    // Keeps the floating body just under the liquid surface.
    void PlaceFloatingBody();

private:
    CupController* Cup() const;
};

}  // namespace suds
