// Easing curves: how a tween's progress (0..1 in time) maps to progress in value.
#pragma once

#include <cstdint>

namespace suds {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for time progress `t`; `t` is clamped to 0..1, so every curve starts at 0 and
// ends at 1 exactly (the back and elastic curves overshoot in between).
float Evaluate(Ease ease, float t);

}  // namespace suds
