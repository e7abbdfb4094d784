// LevelDishes: what stands beside a runner track for the shooters: the dirty plates and glasses with
// their conveyor bands and "DishTrigger" ends, and the stackable targets.
#pragma once

#include <vector>

#include "content/LevelLayout.h"
#include "core/VariableStore.h"
#include "engine/Object.h"
#include "engine/util/SplinePath.h"

namespace suds::content {

struct TrackSide {
    std::vector<Ref<GameObject>> bands;  // conveyor bands whose texture the player scrolls
};

// Builds the layout's dishes and stackables along `track` into the scene being loaded.
TrackSide BuildTrackSide(VariableStore& variables, const SplinePath& track, const LevelLayout& layout);

}  // namespace suds::content
