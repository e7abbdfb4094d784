// FillManager: the organizing level's controller; raises NextButton when the level is left.
#pragma once

#include "core/GameEvents.h"
#include "core/Singleton.h"

namespace suds {

class FillManager : public ComponentT<FillManager, Singleton<FillManager>> {
public:
    // The next button was pressed with no drawer open.
    static inline Event<>& NextButton = GameEvents::FillNextButton;
};

}  // namespace suds
