// RunnerBot: plays a runner level by pointer: buys an affordable upgrade, taps start, drags to steer
// towards good gates and around obstacles, and taps on through the level's last panel.
#pragma once

#include <cstdint>
#include <memory>

#include "app/bots/SceneBot.h"

namespace suds::app {

std::unique_ptr<SceneBot> MakeRunnerBot(uint64_t seed);

}  // namespace suds::app
