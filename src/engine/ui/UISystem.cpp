// Screen-space UI.
#include "engine/ui/UISystem.h"

namespace suds {
void UISystem::ProcessPointer(const Input&) {}
}  // namespace suds
