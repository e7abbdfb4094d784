// IdleBot: plays the arcade idle scene by steering the on-screen joystick between zones.
#pragma once

#include <cstdint>
#include <memory>

#include "app/bots/SceneBot.h"

namespace suds::app {

// Carries each kind some building still needs from its collect zone to the buildings, one kind per
// trip, until the level completed panel shows.
std::unique_ptr<SceneBot> MakeIdleBot(uint64_t seed);

}  // namespace suds::app
