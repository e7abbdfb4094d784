// ArcadeIdleGameController: the arcade idle mode's game controller, its shared timings and completion.
#pragma once

#include <memory>
#include <vector>

#include "core/AudioEvent.h"
#include "core/GameController.h"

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

    void Awake() override;

    // True, after completing the level, when no building needs anything more.
    bool CheckBuildings();

    // Plays `sound` on the controller's shared source for `owner`; nothing when either is missing.
    static void PlayAudio(const std::shared_ptr<AudioEvent>& sound, Component* owner);
    // The shared timings, or the defaults above when the scene has no controller (logged once).
    static float CollectTime();
    static float CreationTime();
    static float FillSpeed();
};

}  // namespace suds
