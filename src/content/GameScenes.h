// GameScenes: the game's build order: the loading scene, the runner levels, the organizing level, the
// sandbox.
#pragma once

#include <memory>

#include "content/AssetLibrary.h"
#include "content/Scenes.h"

namespace suds {
class Engine;
}

namespace suds::content {

inline constexpr const char* kLoadingSceneName = "Loading";
// The scene after the organizing level; nothing loads it by name (the level count is scenes - 3).
inline constexpr const char* kSandboxSceneName = "Sandbox";
// Runner levels shipped in assets/levels/ (level_01.json ...).
inline constexpr int kRunnerLevelCount = 30;

// Registers the build order with `engine`; every scene reads its content from `library`.
void RegisterGameScenes(Engine& engine, const std::shared_ptr<AssetLibrary>& library,
                        const SceneOptions& options = {});

}  // namespace suds::content
