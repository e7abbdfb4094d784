// SidePanelEvents: the shown and hidden events of the four main panels, for overlays that follow them.
#pragma once

#include <functional>

#include "ui/Panel.h"

namespace suds {

// The upgrade panel and the pointer hand appear next to whichever main panels their flags select;
// both follow those panels' shown and hidden events in the same order.
class SidePanelEvents {
public:
    // For each selected panel, in the order start, gameplay, game over, level completed: `show` on
    // its shown event and `hide` on its hidden event, both owned by `owner`.
    static void Subscribe(Panel::SidePanels flags, const Object* owner, const std::function<void()>& show,
                          const std::function<void()>& hide);
    // Removes what Subscribe added for the same flags and owner.
    static void Unsubscribe(Panel::SidePanels flags, const Object* owner);
};

}  // namespace suds
