// CutRateUpgradeController: the upgrade button that makes the knives chop faster.
#pragma once

#include "ui/UpgradeButtonController.h"

namespace suds {

class CutRateUpgradeController : public ComponentT<CutRateUpgradeController, UpgradeButtonController> {
public:
    // Raised before the purchase is booked: listeners still see the old level and money.
    static inline Event<> OnCutRateIncrementalUpgraded;

    void Upgrade() override;
};

}  // namespace suds
