// LevelController: one frame after its scene starts, moves on to the runner scene of the stored level.
#pragma once

#include "engine/Engine.h"

namespace suds {

class LevelController : public ComponentT<LevelController> {
public:
    Ref<GameObject> loadObject;
    bool isNextSceneLoaded = false;

    void Start() override;
    // Loads at once unless this component already asked for a scene (for a button or animation).
    void StopLoadRoutine();

private:
    Routine LoadRoutine();
    void LoadNextScene();
};

}  // namespace suds
