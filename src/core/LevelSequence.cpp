// LevelSequence: the level-number to runner-scene rule.
#include "core/LevelSequence.h"

#include <string>

#include "core/Data.h"
#include "engine/Engine.h"

namespace suds {

// Maps a level onto the runner scenes by remainder; the stored-level variant supplies the saved
// level and the build's scene count.
std::optional<LevelSequence::SceneChoice> LevelSequence::SceneForLevel(int level, int sceneCount) {
    int runnerScenes = sceneCount - kNonRunnerScenes;
    if (runnerScenes <= 0) {
        LogError("Content error: the build has " + std::to_string(sceneCount) +
                 " scenes, so there is no runner scene for level " + std::to_string(level));
        return std::nullopt;
    }
    int r = level % runnerScenes;
    // With 13 scenes there are 10 runner scenes: level 23 gives 3, while level 20 leaves 0 and
    // becomes scene 10, marked wrapped.
    if (r != 0) return SceneChoice{r, false};
    return SceneChoice{runnerScenes, true};
}

std::optional<LevelSequence::SceneChoice> LevelSequence::SceneForStoredLevel() {
    return SceneForLevel(Data::GetLevel(), GetScenes().SceneCount());
}

}  // namespace suds
