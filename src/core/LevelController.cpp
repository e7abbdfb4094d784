// LevelController: the one-frame wait and the scene choice without the fridge's Level 1 exception.
#include "core/LevelController.h"

#include "core/LevelSequence.h"

namespace suds {

// Loads the stored level's runner scene through one of two paths: a routine that waits a frame, or
// StopLoadRoutine, which cancels that wait. Both share isNextSceneLoaded, so whichever runs first
// shuts out the other.
void LevelController::Start() {
    isNextSceneLoaded = false;
    StartRoutine(LoadRoutine());
}

Routine LevelController::LoadRoutine() {
    co_await NextFrame();
    if (!isNextSceneLoaded) LoadNextScene();
}

void LevelController::StopLoadRoutine() {
    if (isNextSceneLoaded) return;
    StopAllRoutines();
    LoadNextScene();
}

void LevelController::LoadNextScene() {
    // Set before the choice is known, so a failed choice is not tried again.
    isNextSceneLoaded = true;
    auto choice = LevelSequence::SceneForStoredLevel();
    if (!choice) return;
    std::string scene = LevelSequence::kRunnerScenePrefix + std::to_string(choice->number);
    if (GetScenes().ActiveSceneName() != scene) GetScenes().LoadScene(scene);
}

}  // namespace suds
