// ObstacleController: an obstacle with health: a regular one knocks the runner back and shrinks away at
// 0; an end-game one is cleaned by throwables and pays out gems once its dirt is gone.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"

namespace suds {

class EndGameManager;

class ObstacleController : public ComponentT<ObstacleController> {
public:
    static constexpr float kDirtFadeSeconds = 0.15f;

    // Designer values and state, in the order the level designer sees them.
    bool showHealthText = false;
    bool isObstacleImmune = false;
    bool isEndGameObstacle = false;
    std::vector<Ref<Collider>> colliders;
    float maxHealth = 1;
    float currentHealth = 0;
    Ref<TextLabel> healthText;
    bool shouldIncreaseHealthPerLevel = false;
    int numOfIncreasePerHealth = 4;
    float increasePerLevelMultiplier = 1;
    Ref<GameObject> cleaningParticle;
    Ref<GameObject> gem;  // kept for old content; nothing reads it
    Ref<EndGameManager> endGameManager;
    Vec3 startScale{1, 1, 1};
    float shotCount = 0;
    float dirtScale = 0;
    bool cleaned = false;
    std::vector<Ref<GameObject>> dirtObject;
    Ref<GameObject> shootParticle;

    bool IsEndGameObstacle() const { return isEndGameObstacle; }

    void Start() override;
    // The runner-merge player drove into it.
    void PlayerCrashed();
    void DecreaseHealth(float amount);
    // Sets full and current health (the level-end layout).
    void ChangeHealth(float newHealth);
    // The runner touched this end-game obstacle: the highscore sign may move here.
    void EndGameOnLevelEnd();
    // A regular obstacle the runner keeps running into steps aside for good: it shrinks away and stops
    // colliding, immune or not, so no wall holds a runner back forever.
    void GiveWay();

private:
    void UpdateHealthText();
    void RefreshShownHealth();
    void IncreaseObstacleHealthPerLevel(int level, float multiplier);
    void CleaningObstacle(int steps);
    void PlayCleaningSpray();
    void Cleaned();
    void DisableColliders();
};

}  // namespace suds
