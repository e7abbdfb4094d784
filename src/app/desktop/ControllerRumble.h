// ControllerRumble: the desktop's vibration, felt through a connected game controller's rumble.
#pragma once

#include <memory>

#include "platform/Haptics.h"

namespace suds::app {

// Haptics that rumble the first connected game controller (looked for again while none is open, so
// one plugged in during the game is used); without one they are a no-op that says so once.
std::unique_ptr<platform::Haptics> MakeControllerHaptics();

}  // namespace suds::app
