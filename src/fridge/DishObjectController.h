// DishObjectController: a dish the player places into a drawer's tray; its check points are its footprint.
#pragma once

#include "engine/Engine.h"
#include "engine/render/Material.h"

namespace suds {

class DishObjectController : public ComponentT<DishObjectController> {
public:
    enum class DishType { plate = 0, glass_1 = 1, glass_2 = 2, glass_3 = 3, glass_4 = 4 };

    // Looks for a dish that cannot stand where it is, and for a placed one; the second ones serve
    // models with two materials.
    MaterialPtr unSettable, settable, secondMaterial, secondUnsettable;
    // The parent of the check points.
    Ref<GameObject> Grids;
    DishType dishType = DishType::plate;
    int moneyCount = 0;

    // Every check point but the last sits on the free cell it found (the last one is not tested).
    bool DishSettable() const;
    // Takes the cells under the check points, then pays the dish's money (started by the fill
    // manager on itself).
    Routine SetPosition();
    // Frees the cells, then takes back the money its placing paid (the income included), so placing
    // and taking back a dish again and again earns nothing.
    Routine UnSetPosition();

private:
    float paid_ = -1;  // what the last placing counted; below 0 while it paid nothing
};

}  // namespace suds
