// LevelSliderController: the level progress bar; its static values are what the rest of the game sets.
#pragma once

#include "engine/StaticReset.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace suds {

class LevelSliderController : public ComponentT<LevelSliderController> {
public:
    Ref<GameObject> currentLevelText;  // carries a text label: the current level
    Ref<GameObject> nextLevelText;     // carries a text label: the next level
    Ref<Image> slideFiller;            // taken from the first child when created

    static inline float maxValue = 0;
    static inline float value = 0;
    static inline StaticReset resetValues{[] { maxValue = value = 0; }};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // The fill the bar shows for the current static values.
    static float FillFor(float value, float maxValue);
};

}  // namespace suds
