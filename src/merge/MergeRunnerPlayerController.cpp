// MergeRunnerPlayerController: steering while the run is on, money pickups, and the crash that ends the run.
#include "merge/MergeRunnerPlayerController.h"

#include "core/GameController.h"
#include "merge/RunnerMergeGameManager.h"
#include "core/Wombix.h"
#include "engine/tween/Tweens.h"
#include "merge/RunnerMergeObstacleController.h"
#include "runner/ObstacleController.h"
#include "ui/GamePlayPanel.h"

namespace suds {

// Listens from Awake to OnDestroy, so the panel flag is kept up to date while the component is
// disabled too.
void MergeRunnerPlayerController::Awake() {
    isGamePlayPanelActive = false;
    GamePlayPanel::OnGamePlayPanelShown.Add(this, &MergeRunnerPlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.Add(this, &MergeRunnerPlayerController::UnsetGameplayPanelVariable);
}

void MergeRunnerPlayerController::OnDestroy() {
    GamePlayPanel::OnGamePlayPanelShown.Remove(this, &MergeRunnerPlayerController::SetGameplayPanelVariable);
    GamePlayPanel::OnGamePlayPanelHide.Remove(this, &MergeRunnerPlayerController::UnsetGameplayPanelVariable);
}

void MergeRunnerPlayerController::Start() {
    anim = GetComponent<Animator>();
    isGameStarted = false;
    RunnerMergeGateController::ResetSkin.Add(this, &MergeRunnerPlayerController::ResetCharacterSkin);
}

void MergeRunnerPlayerController::OnDisable() {
    RunnerMergeGateController::ResetSkin.Remove(this, &MergeRunnerPlayerController::ResetCharacterSkin);
}

void MergeRunnerPlayerController::ResetCharacterSkin(RunnerMergeGateController::ObjectTypes) {}

void MergeRunnerPlayerController::SetPlayerSpeed() {
    // Without a speed variable the follower stands still. Nothing happens before SplineMovement
    // has found the follower.
    if (SplineFollower* f = follower.Get()) f->followSpeed = playerSpeed ? playerSpeed->Value : 0;
}

void MergeRunnerPlayerController::Update() {
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get();
    // Steering needs the gameplay panel shown and the manager's slide active, and it stops for
    // good after a crash.
    if (!isGamePlayPanelActive || !manager || !manager->slideActive || crashed_) return;
    SplineMovement();
}

void MergeRunnerPlayerController::SplineMovement() {
    // The first frame that passes the checks in Update starts the run. The follower must be found
    // before SetPlayerSpeed, which writes through it.
    if (!isGameStarted) {
        isGameStarted = true;
        Transform* parent = transform()->parent();
        follower = parent ? parent->gameObject()->GetComponent<SplineFollower>() : nullptr;
        if (!follower)
            LogError("MergeRunnerPlayerController: no SplineFollower on the parent of \"" + name() + "\"");
        SetPlayerSpeed();
        if (Animator* a = anim.Get()) a->SetBool("Run", true);
    }
    Input& input = GetInput();
    const float pointerX = input.PointerPosition().x;
    // The press only records where the finger is, so the character does not jump towards it.
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        Transform* t = transform();
        Vec3 p = t->localPosition();
        // Moves by the change since the last frame: 50 pixels to the right add 0.5 to the local x.
        p.x += (pointerX - mouseStartPos) / kDragPixelsPerUnit;
        if (platformLimits) p.x = math::Clamp(p.x, platformLimits->MinValue, platformLimits->MaxValue);
        t->SetLocalPosition(p);
        // Moving the start along each frame means that a drag past the limit is not saved up, and
        // turning back steers at once.
        mouseStartPos = pointerX;
    }
}

void MergeRunnerPlayerController::OnTriggerEnter(Collider& other) {
    GameObject* hit = other.gameObject();
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get();
    // After a crash no coin, finish or obstacle counts any more.
    if (crashed_) return;
    // Coins are money, worth more with a better metal equipped.
    if (hit->CompareTag("Collectable")) {
        if (manager) manager->CoinCollected();
        // The coin stays in the scene while it shrinks, so the tag is removed at once to keep
        // another contact from paying again.
        hit->SetTag("Untagged");
        // Held as a reference and checked at the end, because the coin may be gone before the 0.15
        // seconds are over.
        Ref<GameObject> coin = hit;
        Tweens::Scale(hit->transform(), 0.f, 0.15f).OnComplete([coin] {
            if (GameObject* c = coin.Get()) Destroy(c);
        });
    }
    if (hit->CompareTag("LevelEnd")) {
        // Stops the follower and the run animation before the manager hears of the finish.
        // crashed_ stays false, so a finished run is not taken for a crash.
        if (SplineFollower* f = follower.Get()) f->followSpeed = 0;
        if (Animator* a = anim.Get()) a->SetBool("Run", false);
        if (manager) manager->RunFinished();
        return;
    }
    if (!hit->CompareTag("Obstacle")) return;
    // A wall the equipped weapon is strong enough for breaks and the run goes on.
    auto* wall = hit->GetComponentInParent<RunnerMergeObstacleController>();
    // A wall already broken can still be touched; such a contact neither breaks it again nor ends
    // the run.
    if (wall && wall->broken()) return;
    if (wall && wall->BreaksUnderEquippedWeapon()) {
        wall->Break();
        WombixSDK::Wombix::VibrateHard();
        return;
    }
    // Two obstacles entered in one step end the run once.
    crashed_ = true;
    if (SplineFollower* f = follower.Get()) f->followSpeed = 0;
    if (Animator* a = anim.Get()) a->SetBool("Run", false);
    // Only some obstacles carry this component; the game is over with or without it.
    if (auto* obstacle = hit->GetComponentInParent<ObstacleController>()) obstacle->PlayerCrashed();
    if (GameController* gc = GameController::instance.Get()) gc->GameOver();
}

}  // namespace suds
