// Scenes: registers the game's own scenes with the engine's scene list.
#pragma once

namespace suds {
class Engine;
}

namespace suds::content {

inline constexpr const char* kUiShowcaseScene = "UI Showcase";
// The same scene, starting on the gameplay panel instead of the title screen.
inline constexpr const char* kUiShowcaseGamePlayScene = "UI Showcase Gameplay";

// Switches of a run that the scenes are built with.
struct SceneOptions {
    // The start panel offers the developer page (variable editor, progress wipe).
    bool developerPage = false;
};

// Adds every scene of the game: the build order, then the developer scenes (the UI showcases,
// "Boot" and "DesktopStress").
void RegisterScenes(Engine& engine, const SceneOptions& options = {});

}  // namespace suds::content
