// RunnerMergeGameManager: the runner-merge mode's object templates, bench lights, base holders and run start.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/Engine.h"
#include "merge/RunnerHolderController.h"

namespace suds {

class RunnerMergeGameManager : public ComponentT<RunnerMergeGameManager, Singleton<RunnerMergeGameManager>> {
public:
    Ref<GameObject> ObjectType1;
    Ref<GameObject> ObjectType2;
    Ref<GameObject> Grid;
    Ref<RunnerHolderController> currentObjectType1;
    Ref<RunnerHolderController> currentObjectType2;
    bool slideActive = false;
    Ref<GameObject> playerCam;

    // An object of kind "ObjectType1" or "ObjectType2" at `objectLevel` (1 to 6); null, logged, for
    // any other kind or level.
    GameObject* CreatedObject(const std::string& objectName, int objectLevel, Vec3 gatePosition);
    // The start button: the run begins.
    void StartGameButton();
};

}  // namespace suds
