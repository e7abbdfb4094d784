// UnCuttableSoapController: a plain soap block on the track; it swaps itself for a cuttable bar when the
// player comes near, holds the bar's cut level and goes once the player is past.
#pragma once

#include "engine/Engine.h"

namespace suds {

class UnCuttableSoapController : public ComponentT<UnCuttableSoapController> {
public:
    static constexpr float kActivateAhead = 2.f;
    static constexpr float kDeactivateBehind = 6.f;

    Ref<GameObject> player;        // child 0 of "Player Parent"
    Ref<GameObject> cuttableSoap;  // the bar template
    bool isActivated = false;
    int cutLevel = 0;
    int soapIndex = 0;  // its place among its siblings

    // A far block is neither near the player nor past it: nothing to do until it comes near.
    UnCuttableSoapController() { SetSleepsWhenFar(true); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The knife level changed: the distance between this block's soap level and the knife's is added.
    void OnSoapInitiliaze();
    void OnCutPowerUpgraded(float amount);

private:
    void ApplyToBar();
    void Activate();
};

}  // namespace suds
