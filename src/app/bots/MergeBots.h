// MergeBots: autoplay players of the three merge scenes; they look at the board and answer with the
// pointer only (taps on the mode's buttons, drags between holders).
#pragma once

#include <cstdint>
#include <memory>

#include "app/bots/SceneBot.h"

namespace suds::app {

// Buys balls and merges them until a ball of level three bounces, tapping the screen meanwhile.
std::unique_ptr<SceneBot> MakeMergeClickerBot(uint64_t seed);
// Buys gates, merges equal ones until a version-three gate exists, then puts one in the level.
std::unique_ptr<SceneBot> MakeMergeGateBot(uint64_t seed);
// Buys and merges both kinds, equips a weapon of level three and a metal of level two, then runs,
// steering towards the money, until an obstacle ends the run.
std::unique_ptr<SceneBot> MakeRunnerMergeBot(uint64_t seed);

}  // namespace suds::app
