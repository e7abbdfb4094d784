// WorldLabelLayout: where world labels go on screen so that each stays readable.
#pragma once

#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Screen.h"

namespace suds {

// A world label as the camera shows it: its text's box in screen pixels and its distance.
struct LabelBox {
    Rect rect;
    float depth = 0;
};

// The screen shift (pixels) of each label so that every label that shows at least in part is
// wholly on screen, `margin` pixels inside its edges, and no two labels overlap. Nearer labels keep
// their place first; a farther one that would cover a placed label moves up or down past it, the
// shorter way that stays on screen. A label wholly off screen is left where it is (shift 0): it
// belongs to something the camera does not show. Nothing is moved by more than the screen.
std::vector<Vec2> PlaceWorldLabels(std::span<const LabelBox> labels, Rect screen, float margin);

// Whether two rectangles share more than a sliver (`slack` pixels each way).
bool RectsOverlap(const Rect& a, const Rect& b, float slack = 0.5f);

}  // namespace suds
