// DrawerController: one fridge drawer; tells when a drawer closed by the next button has shut.
#pragma once

#include "core/GameEvents.h"
#include "engine/Engine.h"

namespace suds {

class DrawerController : public ComponentT<DrawerController> {
public:
    static inline Event<>& OnNextButtonPressed = GameEvents::DrawerNextButtonPressed;
};

}  // namespace suds
