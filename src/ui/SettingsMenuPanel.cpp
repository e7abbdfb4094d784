// SettingsMenuPanel: the empty initialization.
#include "ui/SettingsMenuPanel.h"

namespace suds {

void SettingsMenuPanel::Initialize() {}

}  // namespace suds
