// AddGateUpgradeButtonController: buys one gate onto the bench; offered while the bench has room.
#pragma once

#include "ui/UpgradeButtonController.h"

namespace suds {

class AddGateUpgradeButtonController
    : public ComponentT<AddGateUpgradeButtonController, UpgradeButtonController> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void CheckAvailability() override;
    void Upgrade() override;
};

}  // namespace suds
