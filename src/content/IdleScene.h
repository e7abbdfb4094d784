// IdleScene: builds the arcade idle scene "Arcade Idle" from its layout and the run's variables.
#pragma once

#include <vector>

#include "content/IdleLayout.h"
#include "content/ModeScreens.h"
#include "core/VariableStore.h"
#include "idle/ArcadeIdleGameController.h"
#include "idle/CollectZoneController.h"
#include "idle/GenerateZoneController.h"
#include "idle/IdlePlayerController.h"

namespace suds::content {

inline constexpr const char* kIdleSceneName = "Arcade Idle";

struct IdleScene {
    Ref<ArcadeIdleGameController> controller;
    Ref<IdlePlayerController> player;
    std::vector<ArcadeIdleResourcesPtr> kinds;  // in layout order
    std::vector<Ref<CollectZoneController>> collectZones;
    std::vector<Ref<GenerateZoneController>> buildings;
    ModeScreens panels;
    int stage = 0;  // the stage built, from 0
};

// Builds into the scene being loaded: the walled ground, the character with its carry point and full
// label, the camera over the yard, a unit template per kind, the zones, the buildings of the stored
// stage, and the mode's panel set.
IdleScene BuildIdleScene(VariableStore& variables, const IdleLayout& layout);

}  // namespace suds::content
