// LevelDishes: what stands beside a runner track for the shooters: the dirty plates and glasses with
// their conveyor bands and "DishTrigger" ends, and the stackable targets.
#pragma once

#include <vector>

#include "cleaning/DirtyObjectController.h"
#include "content/LevelLayout.h"
#include "core/VariableStore.h"
#include "engine/Object.h"
#include "engine/util/SplinePath.h"
#include "runner/StackableController.h"

namespace suds::content {

struct TrackSide {
    std::vector<Ref<GameObject>> bands;              // conveyor bands whose texture the player scrolls
    std::vector<Ref<DirtyObjectController>> dishes;  // in layout order, refused dishes left out
    std::vector<Ref<StackableController>> stackables;
    std::vector<Ref<GameObject>> dishTriggers;  // one at the end of each band
};

// Where the band runs: a clean dish hops to world x -5 (a plate's centre to y 1.4, a glass's origin to
// y 0.6) and then rides along world +z, so the belt lies at that x with its top at this height.
constexpr float kDishBandX = -5.f;
constexpr float kDishBandTop = 0.7f;

// Builds the layout's dishes and stackables along `track` into the scene being loaded. A dish whose
// kind, glass index or dirt the game does not know is logged with the level file and skipped.
TrackSide BuildTrackSide(VariableStore& variables, const SplinePath& track, const LevelLayout& layout);

}  // namespace suds::content
