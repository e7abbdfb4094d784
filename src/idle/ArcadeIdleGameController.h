// ArcadeIdleGameController: the arcade idle mode's game controller, its shared timings and completion.
#pragma once

#include <memory>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameController.h"
#include "engine/ui/TextLabel.h"

namespace suds {

class ArcadeIdleGameController : public ComponentT<ArcadeIdleGameController, GameController> {
public:
    static inline Ref<ArcadeIdleGameController> instance;
    static constexpr float kDefaultCollectTime = 0.3f;
    static constexpr float kDefaultCreationTime = 1.f;
    static constexpr float kDefaultFillSpeed = 360.f;

    std::vector<Ref<GameObject>> buildingTargets;       // each carries a GenerateZoneController
    float resourceCollectTime = kDefaultCollectTime;    // every carry, drop and restack tween; the pause
                                                        // between two transfers
    float resourceCreationTime = kDefaultCreationTime;  // period of the collect zones' production
    float zoneFillSpeed = kDefaultFillSpeed;  // ring units per second while the character stands in a zone
    std::shared_ptr<AudioEvent> collectAudio;
    std::shared_ptr<AudioEvent> dropAudio;

    // The mode's economy and rounds: each stage is one round, kept under the mode's own keys.
    static inline const std::string kStageKey = "ArcadeIdleStage";  // int: the stage to play next, from 0
    float deliveryPay = 0;     // money for every unit that lands in a building
    float completionPay = 0;   // money for finishing the stage
    int stageIndex = 0;        // the stage being played, from 0
    int stageCount = 1;
    Ref<TextLabel> resultText;  // on the level completed card

    // The stage to play now: the stored one, read as 0 when it is outside 0 .. stageCount - 1.
    static int StoredStage(int stageCount);

    void Awake() override;

    // True, after completing the stage, when no building needs anything more.
    bool CheckBuildings();
    // Pays a unit that has landed in a building.
    void UnitDelivered();

    // Plays `sound` on the controller's shared source for `owner`; nothing when either is missing.
    static void PlayAudio(const std::shared_ptr<AudioEvent>& sound, Component* owner);
    // The shared timings, or the defaults above when the scene has no controller (logged once).
    static float CollectTime();
    static float CreationTime();
    static float FillSpeed();

private:
    void StageCompleted();
    bool completed_ = false;
};

}  // namespace suds
