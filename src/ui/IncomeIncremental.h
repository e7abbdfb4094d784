// IncomeIncremental: the upgrade button that raises the income added to every collected amount.
#pragma once

#include "core/GameEvents.h"
#include "ui/UpgradeButtonController.h"

namespace suds {

class IncomeIncremental : public ComponentT<IncomeIncremental, UpgradeButtonController> {
public:
    // Raised before the purchase is booked: listeners still see the old level and money.
    static inline Event<>& OnIncomeIncrementalUpgraded = GameEvents::IncomeIncrementalUpgraded;

    void Upgrade() override;
};

}  // namespace suds
