// BackKeyController: the desktop's Escape key (a phone's back key) pauses play and closes overlays.
#pragma once

#include "engine/Engine.h"

namespace suds {

class BackKeyController : public ComponentT<BackKeyController> {
public:
    void Update() override;
};

}  // namespace suds
