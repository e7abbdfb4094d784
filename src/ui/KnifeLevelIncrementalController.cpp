// KnifeLevelIncrementalController: the purchase first, then the event.
#include "ui/KnifeLevelIncrementalController.h"

namespace suds {

void KnifeLevelIncrementalController::Upgrade() {
    if (!CanPurchase()) return;
    UpgradeButtonController::Upgrade();
    OnKnifeLevelIncrementalUpgraded.Raise();
}

}  // namespace suds
