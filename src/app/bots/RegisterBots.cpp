// RegisterBots: every scene bot of the game, registered once per run.
#include "app/bots/FridgeBot.h"
#include "app/bots/IdleBot.h"
#include "app/bots/MergeBots.h"
#include "app/bots/SceneBot.h"

namespace suds::app {

void SceneBots::RegisterAll() {
    // Each mode's bot adds one line here: SceneBots::Register("Scene Name", MakeXBot);
    SceneBots::Register("FillTheFridge", MakeFridgeBot);
    SceneBots::Register("Arcade Idle", MakeIdleBot);
    SceneBots::Register("Merge Clicker", MakeMergeClickerBot);
    SceneBots::Register("Merge Gate", MakeMergeGateBot);
    SceneBots::Register("Runner Merge", MakeRunnerMergeBot);
}

}  // namespace suds::app
