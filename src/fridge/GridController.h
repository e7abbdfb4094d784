// GridController: one cell of a drawer tray's grid, free or taken by a placed dish.
#pragma once

#include "engine/Engine.h"

namespace suds {

class GridController : public ComponentT<GridController> {
public:
    // The check point that sits on this cell.
    Ref<GameObject> triggeredGridObject;
    bool isAvaliable = true;
    // Where a plate dragged onto this cell stands (the cell of the last column in the same row).
    Ref<GameObject> plateGrid;

    void Start() override { isAvaliable = true; }
};

}  // namespace suds
