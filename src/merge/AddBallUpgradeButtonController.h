// AddBallUpgradeButtonController: buys a level-one ball; offered while a slot is free.
#pragma once

#include "ui/UpgradeButtonController.h"

namespace suds {

class AddBallUpgradeButtonController
    : public ComponentT<AddBallUpgradeButtonController, UpgradeButtonController> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void CheckAvailability() override;
    void Upgrade() override;
};

}  // namespace suds
