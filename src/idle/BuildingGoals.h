// BuildingGoals: a designer's goal asset with the shape of one building need; no logic reads it.
#pragma once

#include "idle/ArcadeIdleResources.h"

namespace suds {

class BuildingGoals {
public:
    ArcadeIdleResourcesPtr resourcePrefab;
    int need = 0;
};

}  // namespace suds
