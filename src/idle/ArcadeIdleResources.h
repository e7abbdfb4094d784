// ArcadeIdleResources: one resource kind of the arcade idle mode (template, name, stack height, scale).
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace suds {

// A designer asset shared by std::shared_ptr; two units are of the same kind exactly when they
// point at the same asset.
class ArcadeIdleResources {
public:
    Ref<GameObject> resourcePrefab;  // what a collect zone copies for one unit
    std::string resourceString;      // the kind's name on the zone labels
    float resourceHeight = 0;        // vertical spacing of one unit in a stack
    Vec3 resourceScale{1, 1, 1};     // the local scale a new unit grows to
};

using ArcadeIdleResourcesPtr = std::shared_ptr<ArcadeIdleResources>;

// A unit together with its kind, as the character and the buildings hold it.
struct CarriedResource {
    Ref<GameObject> resource;
    ArcadeIdleResourcesPtr resourcesData;
};

}  // namespace suds
