// Scenes: registers the game's own scenes with the engine's scene list.
#pragma once

namespace suds {
class Engine;
}

namespace suds::content {

inline constexpr const char* kUiShowcaseScene = "UI Showcase";
// The same scene, starting on the gameplay panel instead of the title screen.
inline constexpr const char* kUiShowcaseGamePlayScene = "UI Showcase Gameplay";

// Adds the content scenes to the build order.
void RegisterScenes(Engine& engine);

}  // namespace suds::content
