// DispenserController: a soap dispenser on a station of the machine; the cup's pour fills it step by step
// and a full one announces itself so the machine can shelve it.
#pragma once

#include "engine/Engine.h"
#include "engine/render/LiquidVolume.h"

namespace suds {

class DispenserController : public ComponentT<DispenserController> {
public:
    // Designer values and state, in the order the level designer sees them.
    int dispenserIndex = 0;  // the dispenser's level
    Ref<GameObject> liqued;  // its liquid object
    Ref<LiquidVolume> lv;
    float lbs = 0;        // capacity: 3 x dispenserIndex + 5, set when created
    float fillSpeed = 0;  // the level added by the next fill step (set by the player)
    bool isCompleted = false;
    bool isSetPosition = false;
    bool canFill = false;
    Ref<GameObject> pit;             // the pit of its station
    Ref<GameObject> percentageText;  // the weight text of its station's label

    // The dispenser became full: (dispenser, its dispenserIndex, its local position, its pit, its label).
    static inline Event<GameObject*, int, Vec3, GameObject*, GameObject*> OnDispenserActivated;

    static float Capacity(int dispenserIndex) { return 3.f * static_cast<float>(dispenserIndex) + 5.f; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One fill step of `fillSpeed`; a full dispenser announces itself instead.
    void FillDispenser();
    // Shows the weight still missing on the station's label.
    void PercentageText();
    void OnLiqColorChanged(Color color, int index);
    // The liquid renderer of `liqued` (null, logged, when there is none).
    LiquidVolume* Liquid();
};

}  // namespace suds
