// Looks: the limbs the game's characters share, for a torso standing 0.9 above its feet.
#pragma once

#include "engine/Math.h"
#include "engine/render/Figure.h"

namespace suds::content {

// Legs from the hips to the ground and arms from shoulders `shoulder` out from the middle, the
// arms in `sleeves`, the legs in `trousers`, and a neck up to a head 0.9 above the torso's middle.
FigurePtr CharacterLimbs(float shoulder, Color sleeves, Color trousers, Color skin);

}  // namespace suds::content
