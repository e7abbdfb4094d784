// RunnerMergeGameManager: making objects of a kind and level, and starting the run.
#include "merge/RunnerMergeGameManager.h"

#include "core/Data.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

// Makes a mergeable object from one of two templates and switches the run on. Kind, level and
// template are checked before anything is instantiated, so a refused request logs an error,
// returns null and leaves the scene as it was.
GameObject* RunnerMergeGameManager::CreatedObject(const std::string& objectName, int objectLevel,
                                                  Vec3 gatePosition) {
    GameObject* templ = nullptr;
    if (objectName == Data::ObjectType1) {
        templ = ObjectType1.Get();
    } else if (objectName == Data::ObjectType2) {
        templ = ObjectType2.Get();
    } else {
        LogError("RunnerMergeGameManager: no object kind " + objectName);
        return nullptr;
    }
    if (objectLevel < 1 || objectLevel > RunnerMergeGateController::kVersionCount) {
        LogError("RunnerMergeGameManager: no level " + std::to_string(objectLevel) + " of " + objectName);
        return nullptr;
    }
    if (!templ) {
        LogError("RunnerMergeGameManager: no template for " + objectName);
        return nullptr;
    }
    GameObject* obj = Instantiate(templ, gatePosition, Quat(1, 0, 0, 0));
    RunnerMergeGateController* object = obj ? obj->GetComponent<RunnerMergeGateController>() : nullptr;
    if (!object) {
        LogError("RunnerMergeGameManager: the template of " + objectName +
                 " has no RunnerMergeGateController");
        // The copy is already in the scene at this point, so returning null without destroying it
        // would leave an object no caller can reach.
        if (obj) Destroy(obj);
        return nullptr;
    }
    // Levels count from 1 and versions from 0: level 3 becomes version 2.
    object->ActivateGate(objectLevel - 1);
    return obj;
}

void RunnerMergeGameManager::StartGameButton() {
    // The flag is set even when no player camera is assigned.
    slideActive = true;
    if (GameObject* cam = playerCam.Get()) cam->SetActive(true);
}

}  // namespace suds
