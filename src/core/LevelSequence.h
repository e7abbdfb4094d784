// LevelSequence: which runner scene plays a stored level number, given the scenes in the build.
#pragma once

#include <optional>

namespace suds {

class LevelSequence {
public:
    // The build holds the runner scenes "Level 1" .. "Level M" plus three others (M = scenes - 3).
    static constexpr int kNonRunnerScenes = 3;

    struct SceneChoice {
        int number;    // N of "Level N"
        bool wrapped;  // the level is a multiple of M, so it lands on the last runner scene
    };

    // Levels cycle through scenes 1..M, every multiple of M on M. A build without runner scenes is
    // a content error: logged, and nothing is chosen.
    static std::optional<SceneChoice> SceneForLevel(int level, int sceneCount);
    static std::optional<SceneChoice> SceneForStoredLevel();

    static inline const char* const kRunnerScenePrefix = "Level ";
};

}  // namespace suds
