// CutRateUpgradeController: the event first, then the purchase.
#include "ui/CutRateUpgradeController.h"

namespace suds {

void CutRateUpgradeController::Upgrade() {
    if (!CanPurchase()) return;
    OnCutRateIncrementalUpgraded.Raise();
    UpgradeButtonController::Upgrade();
}

}  // namespace suds
