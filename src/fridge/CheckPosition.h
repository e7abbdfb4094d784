// CheckPosition: one check point of a dish's footprint; tells whether it sits on a free cell.
#pragma once

#include "engine/Engine.h"

namespace suds {

class CheckPosition : public ComponentT<CheckPosition> {
public:
    static constexpr const char* kCellTag = "DishPos";

    bool isSet = false;
    bool isDishSet = false;
    // The cell under the check point.
    Ref<GameObject> currentGridPos;

    // Sits on the free cell it last found. The physics step that finds cells runs before the
    // pointer moves the dish on, so `isSet` alone may still speak of the cell just left.
    bool OnItsCell() const;

    // The dish was placed: the cell under it is taken and no longer found by the pointer.
    void DishSet();
    // The dish was taken back: the cell is free again.
    void UnSet();

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace suds
