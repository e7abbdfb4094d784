// LevelSliderController: the level progress bar; its static values are what the rest of the game sets.
#pragma once

#include "core/LevelProgress.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace suds {

class LevelSliderController : public ComponentT<LevelSliderController> {
public:
    Ref<GameObject> currentLevelText;  // carries a text label: the current level
    Ref<GameObject> nextLevelText;     // carries a text label: the next level
    Ref<Image> slideFiller;            // taken from the first child when created

    // The values themselves live in core, where the game controller clears them.
    static inline float& maxValue = LevelProgress::maxValue;
    static inline float& value = LevelProgress::value;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    // The fill the bar shows for the current static values.
    static float FillFor(float value, float maxValue);
};

}  // namespace suds
