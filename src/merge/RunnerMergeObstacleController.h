// RunnerMergeObstacleController: an obstacle of the runner-merge track that a strong enough
// equipped weapon breaks instead of ending the run.
#pragma once

#include "engine/GameObject.h"

namespace suds {

class RunnerMergeObstacleController : public ComponentT<RunnerMergeObstacleController> {
public:
    static constexpr float kBreakSeconds = 0.25f;
    int strength = 6;  // the equipped weapon level that breaks it

    // Whether the weapon level stored as equipped breaks it now.
    bool BreaksUnderEquippedWeapon() const;
    // Breaks apart and goes: the run carries on.
    void Break();
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace suds
