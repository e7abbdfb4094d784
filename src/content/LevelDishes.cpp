// LevelDishes: the dirty dishes, their conveyor bands and the stackables beside a runner track.
#include "content/LevelDishes.h"

namespace suds::content {

TrackSide BuildTrackSide(VariableStore& /*variables*/, const SplinePath& /*track*/,
                         const LevelLayout& /*layout*/) {
    TrackSide side;
    return side;
}

}  // namespace suds::content
