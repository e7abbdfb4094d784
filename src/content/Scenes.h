// Scenes: registers the game's own scenes with the engine's scene list.
#pragma once

#include <memory>
#include <string>

namespace suds {
class Engine;
}

namespace suds::content {

class AssetLibrary;

inline constexpr const char* kUiShowcaseScene = "UI Showcase";
// The same scene, starting on the gameplay panel instead of the title screen.
inline constexpr const char* kUiShowcaseGamePlayScene = "UI Showcase Gameplay";

// Switches of a run that the scenes are built with.
struct SceneOptions {
    // The start panel offers the developer page (variable editor, progress wipe).
    bool developerPage = false;
    // The asset folder the content is read from; empty: the shipped one.
    std::string assetFolder;
};

// Adds every scene of the game: the build order, then the developer scenes (the UI showcases,
// "Boot" and "DesktopStress"). Answers the library every scene reads its content from.
std::shared_ptr<AssetLibrary> RegisterScenes(Engine& engine, const SceneOptions& options = {});

}  // namespace suds::content
