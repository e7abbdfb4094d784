// KnifeLevelIncrementalController: the upgrade button that raises the knife, soap and dispenser level.
#pragma once

#include "ui/UpgradeButtonController.h"

namespace suds {

class KnifeLevelIncrementalController
    : public ComponentT<KnifeLevelIncrementalController, UpgradeButtonController> {
public:
    // Raised after the purchase is booked: listeners already see the new level and money.
    static inline Event<> OnKnifeLevelIncrementalUpgraded;

    void Upgrade() override;
};

}  // namespace suds
