// MachineRig: a hand-made soap machine for the tests: three stations (pits and labels), dispenser templates,
// a shelf, an end point and the soap cup with its body and pour sync.
#pragma once

#include "cleaning/CupController.h"
#include "cleaning/DispenserController.h"
#include "cleaning/LiquidLevelPouringSync.h"
#include "cleaning/MiniGameController.h"
#include "cleaning/PitController.h"

namespace suds::test {

struct MachineRig {
    // Builds the machine at world z `z` with `templates` dispenser templates (levels 0, 1, ...).
    static MachineRig Build(float z, int templates);

    GameObject* Pit(int i) const { return machine->pits->transform()->GetChild(i)->gameObject(); }
    GameObject* Label(int i) const { return machine->percentages->transform()->GetChild(i)->gameObject(); }
    GameObject* CupBody() const { return machine->cup->transform()->GetChild(0)->gameObject(); }
    // The dispensers now standing on the stations (children of tools).
    std::vector<DispenserController*> Stations() const;
    int ShelfCount() const { return machine->activatedDispenser->transform()->childCount(); }

    Ref<MiniGameController> machine;
    Ref<CupController> cup;
    Ref<LiquidLevelPouringSync> sync;
};

}  // namespace suds::test
