// DishController: a dish box on the rack, showing how many clean dishes of one kind are left.
#pragma once

#include "engine/Engine.h"

namespace suds {

class DishController : public ComponentT<DishController> {
public:
    enum class DishType { plate = 0, glass_1 = 1, glass_2 = 2, glass_3 = 3, glass_4 = 4 };

    DishType dishType = DishType::plate;
    bool selected = false;
    bool isDishExist = false;
    Ref<GameObject> deletedDish;

    void Awake() override;

    void DishSelected();
    void DishUnSelected();
    // One dish of the box went into a drawer.
    void DishSetPlace();
    bool DishesEmpty() const;
    // One dish came back from a drawer.
    void UndoSetObject();

private:
    // The stored count of clean dishes of this box's kind.
    int StoredCount() const;
};

}  // namespace suds
