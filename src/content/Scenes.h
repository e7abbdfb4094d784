// Scenes: registers the game's own scenes with the engine's scene list.
#pragma once

namespace suds {
class Engine;
}

namespace suds::content {

inline constexpr const char* kUiShowcaseScene = "UI Showcase";
// The same scene, starting on the gameplay panel instead of the title screen.
inline constexpr const char* kUiShowcaseGamePlayScene = "UI Showcase Gameplay";

// Adds every scene of the game: the build order, then the developer scenes (the UI showcases,
// "Boot" and "DesktopStress").
void RegisterScenes(Engine& engine);

}  // namespace suds::content
