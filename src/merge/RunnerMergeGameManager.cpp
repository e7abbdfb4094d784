// RunnerMergeGameManager: making objects of a kind and level, and starting the run.
#include "merge/RunnerMergeGameManager.h"

#include <algorithm>

#include "core/Data.h"
#include "core/GameController.h"
#include "core/GameScreens.h"
#include "core/WombixExtensions.h"
#include "ui/ModeRecord.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

// Builds the runner merge's objects and keeps the money of one run. An object is cloned from its
// kind's template and then set to its level. Equipped levels are not held here but read from the
// preferences through RunnerMergeGateController, whose ResetSkin event makes the status text
// refresh while the player is still merging. StartGameButton has to come before the coins, since
// it clears the run's sum; CoinCollected then adds to that sum, and RunFinished adds the finish
// pay and closes the round once.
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
        if (obj) Destroy(obj);
        return nullptr;
    }
    // Levels count from 1 for callers and from 0 inside the object, so level 3 activates version
    // 2.
    object->ActivateGate(objectLevel - 1);
    return obj;
}

void RunnerMergeGameManager::Start() {
    RunnerMergeGateController::ResetSkin.Add(this, &RunnerMergeGameManager::EquippedChanged);
    subscribed_ = true;
    ShowEquipped();
}

void RunnerMergeGameManager::OnDestroy() {
    // The flag is set in Start, so an object destroyed before it started does not remove a handler
    // it never added.
    if (subscribed_)
        RunnerMergeGateController::ResetSkin.Remove(this, &RunnerMergeGameManager::EquippedChanged);
    subscribed_ = false;
}

void RunnerMergeGameManager::StartGameButton() {
    // From here ShowEquipped returns early, which leaves the status text to the coin sum.
    slideActive = true;
    if (GameObject* cam = playerCam.Get()) cam->SetActive(true);
    runMoney_ = 0;
}

float RunnerMergeGameManager::CoinCollected() {
    const int metal = RunnerMergeGateController::SavedInGameLevel(RunnerMergeGateController::ObjectType2);
    // With nothing saved metal is 0, which is clamped to 1 and so pays the level 1 price,
    // coinValue[0]; metal 4 reads coinValue[3]. A list shorter than the level pays 0.
    const size_t index =
        static_cast<size_t>(std::clamp(metal, 1, RunnerMergeGateController::kVersionCount) - 1);
    const float value = index < coinValue.size() ? coinValue[index] : 0;
    runMoney_ += value;
    if (value > 0)
        if (GameController* gc = GameController::instance.Get()) gc->SetMoneyCollectable(value);
    if (TextLabel* label = statusText.Get())
        label->text = "+" + WombixExtensions::WX_ConvertNumberToString(runMoney_);
    return value;
}

void RunnerMergeGameManager::RunFinished() {
    // A call while gameplay is inactive returns without setting finished_, so a later call can
    // still pay.
    if (finished_ || !GameScreens::IsGamePlayActive()) return;
    finished_ = true;
    runMoney_ += finishPay;
    PrefsStore& prefs = GetPrefs();
    // Just the finish pay is added here, because each coin was already handed to GameController
    // when it was collected.
    prefs.SetFloat(Data::TotalCurrency, prefs.GetFloat(Data::TotalCurrency, 0) + finishPay);
    if (TextLabel* label = resultText.Get())
        label->text =
            "The end of the track!\nThe run paid " + WombixExtensions::WX_ConvertNumberToString(runMoney_);
    // The record takes whole money: a run of 12.75 is passed as 12.
    ModeRecord::RoundWon(ModeRecord::kRunnerMerge, static_cast<int>(runMoney_));
    GameController::OnTotalMoneyChanged.Raise();
}

void RunnerMergeGameManager::ShowEquipped() {
    TextLabel* label = statusText.Get();
    if (!label || slideActive) return;
    const int weapon = RunnerMergeGateController::SavedInGameLevel(RunnerMergeGateController::ObjectType1);
    const int metal = RunnerMergeGateController::SavedInGameLevel(RunnerMergeGateController::ObjectType2);
    // Same clamp as in CoinCollected, so the price shown is the price paid.
    const size_t index =
        static_cast<size_t>(std::clamp(metal, 1, RunnerMergeGateController::kVersionCount) - 1);
    const float coin = index < coinValue.size() ? coinValue[index] : 0;
    label->text = "Weapon " + std::to_string(weapon) + " breaks walls up to W" + std::to_string(weapon) +
                  ", metal " + std::to_string(metal) + ": a coin pays " +
                  WombixExtensions::WX_ConvertNumberToString(coin);
}

}  // namespace suds
