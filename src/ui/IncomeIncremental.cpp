// IncomeIncremental: announces the income upgrade, then books the purchase.
#include "ui/IncomeIncremental.h"

namespace suds {

void IncomeIncremental::Upgrade() {
    OnIncomeIncrementalUpgraded.Raise();
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
