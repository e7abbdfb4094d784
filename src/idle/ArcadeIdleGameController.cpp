// ArcadeIdleGameController: the level is won when every building's needs are met.
#include "idle/ArcadeIdleGameController.h"

#include "core/Data.h"
#include "core/GameScreens.h"
#include "engine/Log.h"
#include "ui/ModeRecord.h"
#include "idle/GenerateZoneController.h"

namespace suds {

namespace {
// Decides when an arcade idle stage is won, pays for deliveries and for the finished stage, and
// hands out the mode's shared timings. CheckBuildings looks for an open need and, finding none,
// calls StageCompleted, which books the next stage, the bonus and the record. The static timing
// getters come through here and fall back on the defaults when this returns null.
ArcadeIdleGameController* Controller() {
    ArcadeIdleGameController* c = ArcadeIdleGameController::instance.Get();
    if (!c) LogWarning("ArcadeIdleGameController: no controller in this scene; the default timings are used");
    return c;
}
}  // namespace

void ArcadeIdleGameController::Awake() {
    GameController::Awake();
    // Asked after the base Awake has run; a duplicate must not take the place of the controller
    // already in use.
    if (!isDuplicate()) instance = this;
}

bool ArcadeIdleGameController::CheckBuildings() {
    for (size_t i = 0; i < buildingTargets.size(); ++i) {
        GameObject* b = buildingTargets[i].Get();
        auto* zone = b ? b->GetComponent<GenerateZoneController>() : nullptr;
        if (!zone) {
            LogWarning("ArcadeIdleGameController: buildingTargets[" + std::to_string(i) +
                       "] has no GenerateZoneController; it is skipped");
            continue;
        }
        for (const NeededResources& n : zone->neededResources)
            if (n.need > 0) return false;
    }
    // Skipped entries do not hold the stage back, so an empty list also completes it. The result
    // is true even when StageCompleted returns early.
    StageCompleted();
    return true;
}

int ArcadeIdleGameController::StoredStage(int stageCount) {
    // With 3 stages, 0 to 2 are valid; max keeps the upper bound at 0 when the count is 0.
    return Data::GetStoredInt(kStageKey, 0, 0, std::max(0, stageCount - 1));
}

void ArcadeIdleGameController::UnitDelivered() {
    if (deliveryPay > 0) SetMoneyCollectable(deliveryPay);
}

void ArcadeIdleGameController::StageCompleted() {
    // The last two units can land in one frame; the stage is paid and booked once.
    if (completed_ || !GameScreens::IsGamePlayActive()) return;
    completed_ = true;
    // Wraps round: of 3 stages, index 2 leads back to 0. A count of 0 would otherwise divide by
    // zero.
    const int next = stageCount > 0 ? (stageIndex + 1) % stageCount : 0;
    GetPrefs().SetInt(kStageKey, next);
    if (TextLabel* label = resultText.Get())
        label->text = "Stage " + std::to_string(stageIndex + 1) + " of " + std::to_string(stageCount) +
                      " done!\n+" + std::to_string(static_cast<int>(completionPay)) + " money";
    // The bonus is saved with the next stage and the record in one save.
    PrefsStore& prefs = GetPrefs();
    prefs.SetFloat(Data::TotalCurrency, prefs.GetFloat(Data::TotalCurrency, 0) + completionPay);
    ModeRecord::RoundWon(ModeRecord::kArcadeIdle, stageIndex + 1);
    // Raised last, so listeners that read the stored total find the bonus in it.
    OnTotalMoneyChanged.Raise();
}

void ArcadeIdleGameController::PlayAudio(const std::shared_ptr<AudioEvent>& sound, Component* owner) {
    ArcadeIdleGameController* c = instance.Get();
    if (!sound || !c) return;
    if (AudioSource* source = c->audioSource.Get()) sound->Play(source, owner);
}

float ArcadeIdleGameController::CollectTime() {
    ArcadeIdleGameController* c = Controller();
    return c ? c->resourceCollectTime : kDefaultCollectTime;
}

float ArcadeIdleGameController::CreationTime() {
    ArcadeIdleGameController* c = Controller();
    return c ? c->resourceCreationTime : kDefaultCreationTime;
}

float ArcadeIdleGameController::FillSpeed() {
    ArcadeIdleGameController* c = Controller();
    // A negative speed is returned as 0, so callers do not get a value below 0.
    if (c && c->zoneFillSpeed <= 0) {
        LogWarning("ArcadeIdleGameController: zoneFillSpeed is not above 0; the ring empties at once");
        return 0;
    }
    return c ? c->zoneFillSpeed : kDefaultFillSpeed;
}

}  // namespace suds
