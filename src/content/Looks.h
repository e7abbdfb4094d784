// Looks: the limbs the game's characters share, for a torso standing 0.9 above its feet.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Figure.h"

namespace suds::content {

// Legs from the hips to the ground and arms from shoulders `shoulder` out from the middle, the
// arms in `sleeves`, the legs in `trousers`, and a neck up to a head 0.9 above the torso's middle.
FigurePtr CharacterLimbs(float shoulder, Color sleeves, Color trousers, Color skin);

// The items the level completed bar unlocks, in unlock order: each is a picture of the front end and
// the cosmetic of the same name the runner wears once it is unlocked.
const std::vector<std::string>& UnlockItems();

// The item the runner wears for the stored count of unlocked items: the latest one unlocked, the last
// item when the count runs past the list, and -1 (nothing) before the first or for a damaged count.
int WornItem(int unlockedCount);

}  // namespace suds::content
