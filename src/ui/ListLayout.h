// ListLayout: lays the active children of its object out in rows of equal cells, top left first.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace suds {

// The owner calls Arrange after adding or removing children; it also runs when the object is
// enabled. Inactive children (a row waiting for its end-of-frame destroy) take no cell. When the
// rows would run past the bottom of the rectangle they are made lower so that all of them fit.
class ListLayout : public ComponentT<ListLayout> {
public:
    int columns = 1;
    float cellHeight = 100;
    Vec2 spacing{10, 10};

    void Arrange();
    void OnEnable() override { Arrange(); }
};

}  // namespace suds
