// MainMenuPanel: the empty initialization.
#include "ui/MainMenuPanel.h"

namespace suds {

void MainMenuPanel::Initialize() {}

}  // namespace suds
