// CupController: the soap cup's body: its scale in pounds, the pounds collected and the counter display.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"

namespace suds {

class CupController : public ComponentT<CupController> {
public:
    static constexpr float kFloor = 0.4f;  // the cup value of an empty cup

    // Designer values and state, in the order the level designer sees them.
    float lbs = 0;         // pounds per cup value above the floor
    float currentLbs = 0;  // pounds collected, set after each soap arrival
    Ref<GameObject> counter;
    Ref<TextLabel> counterText;

    // Pounds held at `cupValue`.
    float PoundsAt(float cupValue) const { return (cupValue - kFloor) * lbs; }
    void ShowPounds(double pounds);
};

}  // namespace suds
