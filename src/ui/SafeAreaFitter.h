// SafeAreaFitter: fits its UI rectangle to the screen's safe area once, when it is created.
#pragma once

#include "engine/Engine.h"

namespace suds {

// It does not follow later changes of orientation or safe area: the game is portrait-only and a
// device's notch does not move while it runs.
class SafeAreaFitter : public ComponentT<SafeAreaFitter> {
public:
    void Awake() override;
};

}  // namespace suds
