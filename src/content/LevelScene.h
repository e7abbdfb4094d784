// LevelScene: builds a runner level from its layout: track, character, gates, obstacles, level end, panels.
#pragma once

#include "content/LevelLayout.h"
#include "core/VariableStore.h"

namespace suds::content {

// Builds into the scene being loaded.
// `developerPage`: the start panel offers the developer page.
void BuildLevelScene(VariableStore& variables, const LevelLayout& layout, bool developerPage = false);

}  // namespace suds::content
