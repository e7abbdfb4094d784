// EndGameManager: the level end: a field of end-game obstacles in rows of rising health, the highscore
// sign that marks the furthest point reached, and a pulsing level-end object.
#pragma once

#include "engine/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/TextLabel.h"

namespace suds {

class EndGameManager : public ComponentT<EndGameManager> {
public:
    static inline const std::string kHighscoreTag = "Highscore";

    // Designer values and state, in the order the level designer sees them.
    Ref<GameObject> obstaclePrefab;
    Ref<GameObject> leveEndObject;
    Ref<GameObject> bigObstaclePrefab;
    Ref<GameObject> bigPrizePrefab;
    int obstacleStartHealth = 0;
    int obstacleHealthIncrease = 0;
    int obstacleHealthIncreaseOfIncrease = 0;
    int bigObstacleExtraHealth = 0;
    float obstacleXAmount = 0;
    float obstacleZAmount = 0;
    int bigObstacleAppearanceNumber = 0;
    bool showBigPrize = false;
    int obstacleLength = 0;
    bool useHighscorePost = false;
    Ref<GameObject> highscoreSign;
    Ref<TextLabel> highscoreText;
    bool setHighscoreCalled = false;
    float highscoreZ = 0;
    float time = 1;
    float blendValue = 0;

    void Start() override;
    void Update() override;

    // The runner touched an end-game obstacle at world z `zPos`: the sign moves there when it lies
    // beyond it, once per run.
    void SetHighscorePosition(float zPos);
    // The layout tool of the level editor; does nothing in the game.
    void CreateLevelEnd();
    // The layout itself: clears the old field, spawns the rows and the prize, places the sign.
    void LayOutLevelEnd();
    // Health of row `row` (0 first): rises by obstacleHealthIncrease, which itself grows by
    // obstacleHealthIncreaseOfIncrease from row to row.
    float RowHealth(int row) const;
    // Whether row `row` is one big obstacle instead of three.
    bool IsBigObstacleRow(int row) const;

private:
    void ClearLevelEnd();
    void SpawnObstacles();
    void Spawn(const Ref<GameObject>& prefab, Vec3 localPosition, float health);
    void AssignHighscoreObject();
    void ShowHighscore(float localZ);
    void StartBlendPulse();

    Ref<SkinnedMeshRenderer> levelEndMesh_;
};

}  // namespace suds
