// RunnerMergeGameManager: the runner-merge mode's object templates, bench lights, base holders and run start.
#pragma once

#include <string>

#include <vector>

#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGateController.h"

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

    // The run's economy: a pickup pays by the equipped metal level, the end of the track pays once.
    std::vector<float> coinValue;  // by metal level, from level 1
    float finishPay = 0;
    Ref<TextLabel> resultText;  // on the level completed card
    Ref<TextLabel> statusText;  // on the gameplay panel

    // An object of kind "ObjectType1" or "ObjectType2" at `objectLevel` (1 to 6); null, logged, for
    // any other kind or level.
    GameObject* CreatedObject(const std::string& objectName, int objectLevel, Vec3 gatePosition);
    void Start() override;
    void OnDestroy() override;
    // The start button: the run begins.
    void StartGameButton();
    // A pickup on the run: its money, by the equipped metal, added and saved; answers the amount.
    float CoinCollected();
    // The end of the track: the finish pay, and the round is won.
    void RunFinished();
    float runMoney() const { return runMoney_; }
    // What the HUD says of the equipped levels.
    void ShowEquipped();

private:
    void EquippedChanged(RunnerMergeGateController::ObjectTypes) { ShowEquipped(); }
    bool subscribed_ = false;
    float runMoney_ = 0;
    bool finished_ = false;
};

}  // namespace suds
