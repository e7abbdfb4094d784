// FridgeScene: builds the organizing level "FillTheFridge" from its layout and the run's variables.
#pragma once

#include "content/FridgeLayout.h"
#include "core/VariableStore.h"
#include "engine/Engine.h"

namespace suds::content {

inline constexpr const char* kFridgeSceneName = "FillTheFridge";

// Builds into the scene being loaded: the fridge with its drawers and trays, the rack of dish
// boxes, the dish templates, the camera, the tutorial and the panel set.
void BuildFridgeScene(VariableStore& variables, const FridgeLayout& layout);

}  // namespace suds::content
