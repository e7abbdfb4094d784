// EndGameManager: the blend pulse, the highscore sign and the level-end layout.
#include "runner/EndGameManager.h"

#include <cmath>

#include "core/Data.h"
#include "core/WombixExtensions.h"
#include "engine/tween/Tweens.h"
#include "runner/ObstacleController.h"

namespace suds {

namespace {
// Runs the level end: a repeating blend-shape pulse, the highscore sign and the obstacle layout.
// Update starts one pulse leg about every second, and the leg's tween flips blendValue when it
// arrives, which sets the goal of the next leg. The sign's local z is kept in the preferences
// under Data::HighscoreZPos: SetHighscorePosition writes it and AssignHighscoreObject reads it
// back during layout. LayOutLevelEnd rebuilds the children of this object and can be called
// directly, while CreateLevelEnd reaches it only in the editor.
std::string WholeNumberText(float v) {
    // Converting NaN, an infinity or a float outside int's range is undefined, so these become "0"
    // first. Other values are cut toward zero: 12.9 gives "12".
    if (!std::isfinite(v) || std::fabs(v) > 2e9f) return "0";
    return std::to_string(static_cast<int>(v));
}
}  // namespace

void EndGameManager::Start() {
    if (GameObject* obj = leveEndObject.Get())
        levelEndMesh_ = obj->GetComponentInChildren<SkinnedMeshRenderer>(true);
}

void EndGameManager::Update() {
    time -= GetTime().deltaTime;
    if (time >= 0) return;
    // A leg lasts 0.9 seconds, so at ordinary frame times it has ended and flipped blendValue
    // before the next one starts.
    time = 1;
    StartBlendPulse();
}

void EndGameManager::StartBlendPulse() {
    SkinnedMeshRenderer* mesh = levelEndMesh_.Get();
    if (!mesh) return;
    Ref<EndGameManager> self = this;
    // The goal is fixed for this leg; the setter compares it with blendValue so that the flip
    // between 0 and 100 happens once, even if the end value is written again.
    float target = blendValue;
    Tweens::To([mesh] { return mesh->GetBlendShapeWeight(0); },
               [mesh, self, target](float w) {
                   mesh->SetBlendShapeWeight(0, w);
                   EndGameManager* me = self.Get();
                   // The last update writes the end value; float noise aside, that is where the leg ends.
                   if (me && std::fabs(w - target) < 1e-4f && me->blendValue == target)
                       me->blendValue = target == 0 ? 100.f : 0.f;
               },
               target, 0.9f)
        .SetEase(Ease::Linear)
        .SetTarget(static_cast<const Object*>(mesh));
}

void EndGameManager::SetHighscorePosition(float zPos) {
    if (!useHighscorePost || setHighscoreCalled) return;
    // Set before the checks below, so the first call uses up the only attempt, even if the sign is
    // missing or already further on.
    setHighscoreCalled = true;
    GameObject* sign = highscoreSign.Get();
    if (!sign) {
        LogError("EndGameManager on \"" + name() +
                 "\": useHighscorePost is set but there is no highscoreSign");
        return;
    }
    // This comparison and the move use world z, while the stored and displayed value is the local
    // z read after the move.
    if (zPos <= sign->transform()->position().z) return;
    Ref<EndGameManager> self = this;
    Ref<GameObject> signRef = sign;
    Tweens::MoveZ(sign->transform(), zPos, 0.4f).OnComplete([self, signRef] {
        // The sign or this manager may be gone by the time the tween completes, so both are looked
        // up again.
        EndGameManager* me = self.Get();
        GameObject* s = signRef.Get();
        if (!me || !s) return;
        float localZ = s->transform()->localPosition().z;
        GetPrefs().SetFloat(Data::HighscoreZPos, localZ);
        me->ShowHighscore(localZ);
    });
}

void EndGameManager::ShowHighscore(float localZ) {
    highscoreZ = localZ;
    if (TextLabel* t = highscoreText.Get()) t->text = WholeNumberText(localZ);
}

void EndGameManager::CreateLevelEnd() {
    if (!GetTime().isEditor) return;
    LayOutLevelEnd();
}

void EndGameManager::LayOutLevelEnd() {
    // Clearing comes first because spawned obstacles become children too and would otherwise be
    // removed with the old ones.
    ClearLevelEnd();
    SpawnObstacles();
    AssignHighscoreObject();
}

void EndGameManager::ClearLevelEnd() {
    // Child 0 and the sign stay; everything else of the previous layout goes.
    std::vector<Transform*> old;
    const auto& children = transform()->children();
    for (size_t i = 1; i < children.size(); ++i)
        if (!children[i]->gameObject()->CompareTag(kHighscoreTag)) old.push_back(children[i]);
    for (Transform* t : old) DestroyImmediate(t->gameObject());
}

// With a start of 10, an increase of 5 and a growth of 2, rows 0 to 3 have 10, 15, 22 and 31.
float EndGameManager::RowHealth(int row) const {
    float health = static_cast<float>(obstacleStartHealth);
    float increase = static_cast<float>(obstacleHealthIncrease);
    for (int i = 0; i < row; ++i) {
        health += increase;
        increase += static_cast<float>(obstacleHealthIncreaseOfIncrease);
    }
    return health;
}

bool EndGameManager::IsBigObstacleRow(int row) const {
    int n = bigObstacleAppearanceNumber;
    // With n = 5 the big rows are 4, 9, 14 and so on. The n > 0 test also prevents a modulo by
    // zero, and without a big prefab the row falls back to three normal obstacles.
    return n > 0 && row % n == n - 1 && bigObstaclePrefab;
}

void EndGameManager::Spawn(const Ref<GameObject>& prefab, Vec3 localPosition, float health) {
    GameObject* copy = Instantiate(prefab.Get(), transform());
    if (!copy) return;
    copy->transform()->SetLocalPosition(localPosition);
    if (auto* obstacle = copy->GetComponent<ObstacleController>()) obstacle->ChangeHealth(health);
}

void EndGameManager::SpawnObstacles() {
    if (!obstaclePrefab) {
        LogError("You did not assign obstaclePrefab. Cannot create level end.");
        return;
    }
    for (int i = 0; i < obstacleLength; ++i) {
        float z = static_cast<float>(i) * obstacleZAmount;
        float health = RowHealth(i);
        if (IsBigObstacleRow(i)) {
            Spawn(bigObstaclePrefab, Vec3{0, 0, z}, health + static_cast<float>(bigObstacleExtraHealth));
            continue;
        }
        for (float x : {-obstacleXAmount, 0.f, obstacleXAmount}) Spawn(obstaclePrefab, Vec3{x, 0, z}, health);
    }
    if (bigPrizePrefab && showBigPrize) {
        // The prize stands 10 units past where the next row would be: 20 rows spaced 3 apart put
        // it at z = 70.
        GameObject* prize = Instantiate(bigPrizePrefab.Get(), transform());
        if (prize)
            prize->transform()->SetLocalPosition(
                Vec3{0, 0, static_cast<float>(obstacleLength) * obstacleZAmount + 10.f});
    }
}

void EndGameManager::AssignHighscoreObject() {
    GameObject* sign = highscoreSign.Get();
    if (!useHighscorePost) {
        if (sign) sign->SetActive(false);
        return;
    }
    if (!sign) return;
    sign->SetActive(true);
    Vec3 p = sign->transform()->localPosition();
    // Only z comes from the preferences; x and y stay as placed. With nothing stored, the sign
    // goes to local z 0.
    p.z = GetPrefs().GetFloat(Data::HighscoreZPos, 0);
    sign->transform()->SetLocalPosition(p);
    ShowHighscore(p.z);
}

}  // namespace suds
