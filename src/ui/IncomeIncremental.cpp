// IncomeIncremental: announces the income upgrade, then books the purchase.
#include "ui/IncomeIncremental.h"

namespace suds {

void IncomeIncremental::Upgrade() {
    if (!CanPurchase()) return;  // a refused purchase must not raise the income anyway
    OnIncomeIncrementalUpgraded.Raise();
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
