// LevelsController: places one level template of a list, chosen by the stored level, inside one scene.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace suds {

class LevelsController : public ComponentT<LevelsController> {
public:
    Ref<GameObject> playerParent;
    Ref<GameObject> levelEnd;
    std::vector<Ref<GameObject>> levelPrefabs;  // index 0 is the tutorial level

    static inline const Vec3 kTutorialPlayerPosition{0, 0, 41};

    // Nothing calls this on its own: a scene that uses the component calls it once when it starts.
    // Answers the placed level, or null when the list cannot give one (logged).
    GameObject* LevelController();
};

}  // namespace suds
