// MergeBallUpgradeButtonController: merges the lowest pair of balls; offered while some level has two.
#pragma once

#include "ui/UpgradeButtonController.h"

namespace suds {

class MergeBallUpgradeButtonController
    : public ComponentT<MergeBallUpgradeButtonController, UpgradeButtonController> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void CheckAvailability() override;
    void Upgrade() override;
};

}  // namespace suds
