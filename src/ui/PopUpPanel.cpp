// PopUpPanel: the empty initialization.
#include "ui/PopUpPanel.h"

namespace suds {

void PopUpPanel::Initialize() {}

}  // namespace suds
