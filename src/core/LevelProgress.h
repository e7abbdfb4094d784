// LevelProgress: the level progress values that the progress bar shows and the game sets.
#pragma once

#include "engine/StaticReset.h"

namespace suds {

// Kept in core so the game controller can clear the progress; the ui's progress bar reads them as
// LevelSliderController::value and ::maxValue.
struct LevelProgress {
    static inline float maxValue = 0;
    static inline float value = 0;
    static inline StaticReset resetValues{[] { maxValue = value = 0; }};
};

}  // namespace suds
