// SoapController: a cuttable soap bar: its layers of pieces, how many of them are cuttable, and the cut sound
// that plays once per bar.
#pragma once

#include "engine/Engine.h"

namespace suds {

class SoapController : public ComponentT<SoapController> {
public:
    int maxCutLevel = 0;  // the number of layers
    bool soundPlayed = false;

    void Start() override;
    // Makes the first min(maxCutLevel, cutLevel) layers cuttable.
    void OnCutPowerUpgraded(float cutLevel);

private:
    void MakeLayerCuttable(Transform* layer, GameObject* gate);
};

}  // namespace suds
