// OrganizeAndSortChild: an authoring helper that puts an object's children in spatial order.
#pragma once

#include "engine/Engine.h"

namespace suds {

class OrganizeAndSortChild : public ComponentT<OrganizeAndSortChild> {
public:
    // Orders the children by world x, then y, then z, each ascending.
    void SortChildObjects();
};

}  // namespace suds
