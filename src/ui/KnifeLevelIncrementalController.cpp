// KnifeLevelIncrementalController: the purchase first, then the event.
#include "ui/KnifeLevelIncrementalController.h"

namespace suds {

void KnifeLevelIncrementalController::Upgrade() {
    UpgradeButtonController::Upgrade();
    OnKnifeLevelIncrementalUpgraded.Raise();
}

}  // namespace suds
