// NeededResources: how many units of one kind a building still wants.
#pragma once

#include "idle/ArcadeIdleResources.h"

namespace suds {

// A plain value pair; `need` counts down as units arrive. Kinds match by asset identity.
struct NeededResources {
    ArcadeIdleResourcesPtr resource;
    int need = 0;
};

}  // namespace suds
