// PlayerController: movement along the track and the alternative control schemes.
#include "runner/PlayerController.h"

#include <cmath>

#include "cleaning/CleaningHelpers.h"
#include "cleaning/CupController.h"
#include "cleaning/DispenserController.h"
#include "cleaning/LiquidLevelPouringSync.h"
#include "cleaning/MiniGameController.h"
#include "cleaning/PitController.h"
#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/LevelProgress.h"
#include "core/NumberText.h"
#include "core/RunnerGameController.h"
#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/render/LiquidVolume.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/SplinePath.h"
#include "runner/FeedbackEffects.h"
#include "runner/GateController.h"
#include "runner/MoneyCollectableController.h"
#include "runner/ObstacleController.h"
#include "ui/CutRateUpgradeController.h"
#include "ui/GamePlayPanel.h"
#include "ui/IncomeIncremental.h"
#include "ui/KnifeLevelIncrementalController.h"
#include "ui/PanelManager.h"

namespace suds {

namespace {
// Shifts the texture instead of the object, so the surface seems to move while its mesh stays put.
// Empty entries and objects without a renderer or material are passed over.
void ScrollTexture(const Ref<GameObject>& object, float dx) {
    GameObject* obj = object.Get();
    if (!obj) return;
    auto* renderer = obj->GetComponent<MeshRenderer>();
    if (!renderer) return;
    if (MaterialPtr m = renderer->material()) m->mainTextureOffset.x += dx;
}

// How far along the track the level end lies, as the follower counts it; 1 when there is none.
float LevelEndFraction(const SplineFollower* follower) {
    const SplinePath* path = follower ? follower->spline.Get() : nullptr;
    const GameObject* end = GameObject::FindWithTag("LevelEnd");
    if (!path || !end) return 1.f;
    const float at = path->Project(end->transform()->position());
    // A projection at the very start would make the progress maximum 0, so it falls back to the
    // whole track.
    return at > 0.f ? at : 1.f;
}
}  // namespace

float PlayerController::SpeedValue() const {
    // Without the speed value the follower gets 0 and the runner stands still.
    return playerSpeed ? playerSpeed->Value : 0.f;
}

void PlayerController::Start() {
    if (playerSpeed) {
        // The mini-game writes 2, 1.4 and 5 into this same value, so each start has to put it
        // back.
        playerSpeed->Value = kStartSpeed;
    } else {
        LogError("PlayerController: playerSpeed is not set on \"" + name() + "\"");
    }
    isGameStarted = false;
    CarryStoredCutRate();
    soapIndex = Data::GetStoredIndex(Data::SoapIndex);
    AnnounceSoap();
    int tutorial = GetPrefs().GetInt(Data::Tutorial, 0);
    if (GameObject* hints = tutorialTexts.Get()) hints->SetActive(tutorial <= 0);
    LogInfo(std::to_string(tutorial));
}

void PlayerController::CarryStoredCutRate() {
    // A cut-rate purchase speeds the knives up in the scene it was bought in; every later level starts
    // from the stored level, so the knives get the steps of the purchases made before this scene.
    const int bought = GetPrefs().GetInt(kCutRateLevelKey, 1) - 1;
    // The stored level starts at 1, meaning nothing bought. A stored 4 therefore raises three
    // steps in one event, and a fresh save raises none.
    if (bought > 0) OnCutRateUpgraded.Raise(kCutRateStepPerPurchase * static_cast<float>(bought));
}

void PlayerController::OnEnable() {
    // Every subscription here needs its twin in OnDisable; otherwise a disabled player would go on
    // reacting to purchases.
    LiquidLevelPouringSync::OnCupRunOut.Add(this, &PlayerController::OnCupRunOut);
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Add(this, &PlayerController::PlayerUpgraded);
    IncomeIncremental::OnIncomeIncrementalUpgraded.Add(this, &PlayerController::PlayerUpgraded);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Add(this,
                                                                         &PlayerController::OnSoapsUpgraded);
}

void PlayerController::OnDisable() {
    LiquidLevelPouringSync::OnCupRunOut.Remove(this, &PlayerController::OnCupRunOut);
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Remove(this, &PlayerController::PlayerUpgraded);
    IncomeIncremental::OnIncomeIncrementalUpgraded.Remove(this, &PlayerController::PlayerUpgraded);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Remove(
        this, &PlayerController::OnSoapsUpgraded);
}

void PlayerController::Update() {
    if (!PanelManager::IsPanelActive<GamePlayPanel>()) return;
    // This goes first because its first call runs BeginRun, which finds the follower that the
    // progress line below reads.
    SplineMovement();
    if (SplineFollower* f = follower.Get()) LevelProgress::value = f->percent();
    MiniGameTick();
    PlatformTextureMovement();
}

void PlayerController::SetPlayerSpeed() {
    // The follower holds its own copy of the speed. A change to playerSpeed has no effect on the
    // run until this is called, which is why the mini-game steps call it after each change.
    if (SplineFollower* f = follower.Get()) f->followSpeed = SpeedValue();
}

void PlayerController::BeginRun() {
    isGameStarted = true;
    Transform* parent = transform()->parent();
    // The follower sits on the parent, so the parent travels along the track while steering shifts
    // only the player's local x. It must be found before the speed and the level end are worked
    // out.
    follower = parent ? parent->gameObject()->GetComponent<SplineFollower>() : nullptr;
    if (!follower) LogError("PlayerController: no SplineFollower on the parent of \"" + name() + "\"");
    SetPlayerSpeed();
    LevelProgress::maxValue = LevelEndFraction(follower.Get());
    OnGameStarted.Raise();
}

void PlayerController::SplineMovement() {
    if (!isGameStarted) BeginRun();
    Input& input = GetInput();
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        AudioCues::Play(AudioCue::SteerStart);
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        Transform* t = transform();
        Vec3 p = t->localPosition();
        p.x += (pointerX - mouseStartPos) / kDragPixelsPerUnit;
        // The pointer origin moves on every frame even when the limit holds the player back.
        // Turning the finger round at the edge therefore steers back at once, with no overshoot to
        // undo first.
        if (platformLimits) p.x = math::Clamp(p.x, platformLimits->MinValue, platformLimits->MaxValue);
        t->SetLocalPosition(p);
        mouseStartPos = pointerX;
    }
}

void PlayerController::PlatformTextureMovement() {
    float dt = GetTime().deltaTime;
    // Bands and obstacles scroll in opposite directions, the obstacles twice as fast. Scaling by
    // the frame time keeps the pace independent of the frame rate.
    for (const auto& band : bandList) ScrollTexture(band, -0.5f * dt);
    for (const auto& obstacle : platformObstacles) ScrollTexture(obstacle, 1.0f * dt);
}

void PlayerController::Slide() {
    Input& input = GetInput();
    Transform* t = transform();
    Vec3 p = t->position();
    // This scheme pushes the player along world z itself and needs no follower.
    p.z += SpeedValue() * GetTime().deltaTime;
    t->SetPosition(p);
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        // A drag of 75 pixels shifts the player by one unit along its own right side; the limits
        // then apply to world x.
        p = t->position() + t->right() * ((pointerX - mouseStartPos) / 75.f);
        if (platformLimits) p.x = math::Clamp(p.x, platformLimits->MinValue, platformLimits->MaxValue);
        t->SetPosition(p);
        mouseStartPos = pointerX;
    }
}

void PlayerController::SlideWithRigidbody() {
    Rigidbody* body = rb.Get();
    if (!body) {
        LogError("PlayerController: SlideWithRigidbody needs rb on \"" + name() + "\"");
        return;
    }
    // Each call cuts the sideways speed to two thirds, so a push from the drag dies away once the
    // finger rests. Forward speed is fixed at 15 and does not use playerSpeed.
    body->velocity = Vec3{body->velocity.x / 1.5f, body->velocity.y, 15.f};
    Input& input = GetInput();
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        body->AddForce(math::kRight * ((pointerX - mouseStartPos) * 5.f));
        mouseStartPos = pointerX;
    }
}

void PlayerController::RotatingRun() {
    Transform* t = transform();
    // The target is one unit ahead, so a single frame can never move the player further than that.
    // At speed 5 and a frame of 0.02 seconds the step is 0.1.
    t->SetPosition(
        math::MoveTowards(t->position(), t->position() + t->forward(), SpeedValue() * GetTime().deltaTime));
    Input& input = GetInput();
    float pointerX = input.PointerPosition().x;
    if (input.GetPointerDown()) {
        mouseStartPos = pointerX;
    } else if (input.GetPointer()) {
        float d = pointerX - mouseStartPos;
        mouseStartPos = pointerX;
        float yaw = t->eulerAngles().y;
        // rotateSpeed is the share of the drag turned into degrees: at 0.2, a drag of 30 pixels
        // turns the player by 6. Pitch and roll are reset to 0 each time.
        t->SetEulerAngles(Vec3{0, math::LerpAngle(yaw, yaw + d, math::Clamp01(rotateSpeed)), 0});
    }
}

void PlayerController::Swipe() {
    Input& input = GetInput();
    if (input.GetPointerDown()) firstPressPos = input.PointerPosition();
    if (!input.GetPointerUp()) return;
    secondPressPos = input.PointerPosition();
    Vec2 d = secondPressPos - firstPressPos;
    float length = glm::length(d);
    // A tap without movement has no direction, and dividing by its length would give NaN. The zero
    // vector fails all four strict tests below, so nothing is logged.
    currentSwipe = length < 0.00001f ? Vec2{0, 0} : d / length;
    const Vec2& s = currentSwipe;
    // The vector has length 1, so a swipe counts only within about 30 degrees of an axis. A move
    // of (10, 40) becomes about (0.24, 0.97) and is an up swipe; (30, 40) becomes (0.6, 0.8) and
    // matches nothing.
    bool vertical = s.x > -0.5f && s.x < 0.5f;
    bool horizontal = s.y > -0.5f && s.y < 0.5f;
    if (s.y > 0 && vertical) LogInfo("up swipe");
    if (s.y < 0 && vertical) LogInfo("down swipe");
    if (s.x < 0 && horizontal) LogInfo("left swipe");
    if (s.x > 0 && horizontal) LogInfo("right swipe");
}

// ---- Soap colour, hints and upgrades ----

void PlayerController::AnnounceSoap() {
    // The lower bound matters too, because a negative index would turn into a huge one in the cast
    // to size_t.
    if (soapIndex < 0 || soapIndex >= static_cast<int>(soapColors.size())) {
        LogError("PlayerController: soap index " + std::to_string(soapIndex) +
                 " has no colour in soapColors (" + std::to_string(soapColors.size()) +
                 " colours); the soap colour is not announced");
        return;
    }
    OnSoapUpraded.Raise(soapColors[static_cast<size_t>(soapIndex)], soapIndex);
}

void PlayerController::SetTutorialHint(int child) {
    // Hints are hidden one by one only while the stored tutorial value is 0. Child 0 goes with the
    // first cut soap, child 1 once the cup is in hand.
    if (GetPrefs().GetInt(Data::Tutorial, 0) != 0) return;
    GameObject* hints = tutorialTexts.Get();
    if (!hints) return;
    if (Transform* t = hints->transform()->GetChild(child)) t->gameObject()->SetActive(false);
}

void PlayerController::OnFirstCutSoap() {
    SetTutorialHint(0);
}

void PlayerController::PlayerUpgraded() {
    // The bounce is put on child 0, so the scale of the player's own transform, and with it
    // everything else it carries, is left alone.
    if (Transform* body = transform()->GetChild(0)) WombixExtensions::WX_Bounce(body, math::kOne, 0.2f, 1.1f);
}

void PlayerController::OnSoapsUpgraded() {
    soapIndex += 1;
    // The new index is saved before it is announced, so the next Start announces the same soap.
    GetPrefs().SetInt(Data::SoapIndex, soapIndex);
    if (RunnerGameController* rgc = RunnerGameController::instance.Get())
        WombixExtensions::WX_PlaySound(rgc->upgradeSound);
    AnnounceSoap();
    PlayerUpgraded();
}

void PlayerController::UpgradePlayer(GateBuffType buffType, float amount) {
    switch (buffType) {
        // These two kinds raise no event, yet OnGateEntered still folds the gate away.
        case GateBuffType::Speed:
        case GateBuffType::Power:
            return;
        case GateBuffType::Range:
            // The factor turns the number shown on the gate into the step its listeners receive: a
            // Range gate of 50 raises 3, and one of -50 raises -3. The other kinds work the same
            // way with their own factors.
            OnRangeUpgraded.Raise(amount * 0.06f);
            return;
        case GateBuffType::FireRate:
            OnFireRateUpgraded.Raise(amount * 0.08f);
            return;
        case GateBuffType::Amount:
            OnAmountUpgraded.Raise(amount * 0.03f);
            return;
        case GateBuffType::CutRate:
            OnCutRateUpgraded.Raise(amount * 0.0015f);
            return;
        case GateBuffType::CutLength:
            OnCutLengthUpgraded.Raise(amount * 0.00015f);
            return;
        case GateBuffType::CutArea:
            OnCutAreaUpgraded.Raise(amount * 0.01f);
            return;
        case GateBuffType::CutPower:
            OnCutPowerUpgraded.Raise(amount * 0.0065f);
            return;
    }
    // Every listed kind returns inside the switch, so only a value outside the enum's listed cases
    // gets here.
    LogWarning("No buff type found");
}

// ---- Triggers ----

void PlayerController::OnTriggerEnter(Collider& other) {
    GameObject* hit = other.gameObject();
    if (hit->CompareTag("Collectable")) {
        // The tag is read from the collider's own object but the component is searched for
        // upwards, so the collider may sit on a child of the pick-up. Obstacles and gates are
        // looked up the same way.
        if (auto* money = hit->GetComponentInParent<MoneyCollectableController>()) money->MoneyCollected();
    }
    if (hit->CompareTag("Obstacle")) OnObstacleHit(other);
    if (hit->CompareTag("LevelEnd")) {
        if (VirtualCamera* cam = levelCamera.Get())
            Tweens::Rotate(cam->transform(), Vec3{25, 0, 0}, 1.f).SetEase(Ease::Linear);
    }
    if (hit->CompareTag("Gate")) OnGateEntered(other);
    if (hit->CompareTag("MiniGame")) OnMiniGameGate(other);
}

void PlayerController::OnTriggerStay(Collider& other) {
    if (!other.gameObject()->CompareTag("Pit")) return;
    // This chooses which dispenser the next MiniGamePlaying tick fills.
    if (auto* pit = other.gameObject()->GetComponent<PitController>()) currentDispenser = pit->dispenser;
}

void PlayerController::OnObstacleHit(Collider& other) {
    // The runner stops at once. Speed comes back at the end of the knockback or when the obstacle
    // gives way; after an end-game obstacle it stays 0 because the level is complete.
    if (SplineFollower* f = follower.Get()) f->followSpeed = 0;
    auto* obstacle = other.gameObject()->GetComponentInParent<ObstacleController>();
    if (obstacle && obstacle->isEndGameObstacle) {
        OnShootEnd.Raise();
        obstacle->EndGameOnLevelEnd();
        if (GameController* gc = GameController::instance.Get()) gc->LevelCompleted();
        return;
    }
    GameObject* carried = dispensers.Get();
    // Only a runner with at least two dispensers loses one, so the last is never dropped. The drop
    // must come before the new layout, since it is what makes the next dispenser child 0.
    if (carried && carried->transform()->childCount() > 1) {
        DropFrontDispenser();
        DispensersNewPos();
    }
    cleaning::PlayOnGameControllerSource(&RunnerGameController::obstacleSound, this);
    if (obstacle) FeedbackEffects::Flash(obstacle->gameObject(), Color::White());
    if (obstacle) FeedbackEffects::Shake(obstacle->transform(), 0.35f, 14);
    ParticleSystem::PlayBurst(transform()->position() + Vec3{0, 1.f, 0.6f}, {Color{0.55f, 0.8f, 1.f, 0.9f}, ParticleSystem::Look::Soft, 16, 4.f, 0.14f, 0.5f, 12.f, 70.f});
    // The null check comes first, so a hit without an obstacle component is not counted. Once the
    // row is too long, the obstacle shrinks away and the runner is not pushed back.
    if (obstacle && CountHitInARow() > kMaxKnockbacksInARow) {
        obstacle->GiveWay();
        // No knockback tween runs on this path, so nothing else would restore the speed set to 0
        // above.
        SetPlayerSpeed();
        return;
    }
    KnockbackPlayer(1, 1, true);
    if (obstacle) obstacle->DecreaseHealth(1);
}

int PlayerController::CountHitInARow() {
    // A hit where the first of a row came (give or take half a knockback) is one more in
    // that row, whichever obstacle it is: two obstacles side by side take turns otherwise.
    const SplineFollower* f = follower.Get();
    // Without a follower every hit lies at 0, so all of them count as one row and an obstacle
    // still gives way in the end.
    const float at = f ? f->percent() : 0.f;
    // The stored place is that of the row's first hit and is not moved by later ones, so a row
    // cannot creep along the track.
    if (obstacleHitsInARow > 0 && std::fabs(at - lastObstacleHitAt) < kKnockbackShare * 0.5f) {
        ++obstacleHitsInARow;
    } else {
        obstacleHitsInARow = 1;
        lastObstacleHitAt = at;
    }
    return obstacleHitsInARow;
}

void PlayerController::OnGateEntered(Collider& other) {
    auto* gate = other.gameObject()->GetComponentInParent<GateController>();
    if (!gate) return;
    if (gate->isDeactivated) {
        LogInfo("Cannot get the gate buffs because it is deactivated before.");
        return;
    }
    // A double gate's sibling is marked deactivated too, so the check above lets the runner gain
    // from one side only. The amount is read before the gate starts to fold.
    UpgradePlayer(gate->currentGateBuffType, gate->BuffAmount);
    gate->DeactivateGate(true);
}

void PlayerController::OnMiniGameGate(Collider& other) {
    if (!isMiniGame) {
        // The start and end gates share one tag and isMiniGame tells them apart. If this collider
        // stayed on, touching it again would be taken for the end gate.
        other.SetEnabled(false);
        Transform* parent = other.transform()->parent();
        Transform* grand = parent ? parent->parent() : nullptr;
        miniGameController = grand ? grand->gameObject()->GetComponent<MiniGameController>() : nullptr;
        if (MiniGameController* mg = miniGameController.Get()) {
            mg->miniGameStarted = true;
            cup = mg->cup;
            miniGameEnd = mg->miniGameEnd;
            activatedDispenser = mg->activatedDispenser;
        } else {
            LogError("PlayerController: the mini-game gate \"" + other.gameObject()->name() +
                     "\" has no MiniGameController on its grandparent");
        }
        // The sequence starts even without a controller; TakeCup then reports the missing cup and
        // lets the run go on.
        StartMiniGame();
        return;
    }
    // The counter and the cup were tilted by 40 and -40 degrees in StartPouring; both return
    // upright here.
    if (GameObject* body = cupBody_.Get())
        if (auto* cc = body->GetComponent<CupController>(); cc && cc->counter)
            Tweens::LocalRotate(cc->counter->transform(), Vec3{0, 0, 0}, 0.4f);
    if (GameObject* c = cup.Get()) Tweens::LocalRotate(c->transform(), Vec3{0, 0, 0}, 0.4f);
    EndMiniGame(other.gameObject());
}

// ---- Knockback ----

void PlayerController::KnockbackPlayer(float forceAmount, float time, bool isUsingSpline) {
    AudioCues::Play(AudioCue::Knockback);
    Ref<PlayerController> self = this;
    if (!isUsingSpline) {
        Tweens::MoveZ(transform(), forceAmount, time).SetRelative().OnComplete([] {
            LogInfo("Knockback done.");
        });
        return;
    }
    SplineFollower* f = follower.Get();
    if (!f) {
        LogError("PlayerController: knockback along the spline needs the follower; skipped");
        return;
    }
    f->followSpeed = 0;
    float p = f->percent();
    if (forceAmount >= kMaxKnockbackForce) {
        LogWarning("Too much force for knockback. Setting it to 25f.");
        forceAmount = kMaxKnockbackForce;
    }
    // Force is counted in hundredths of the track, so a force of 1 takes the runner from 0.35 back
    // to 0.34. Closer to the start than that, the target is 0 and never negative.
    float back = forceAmount / 100.f;
    float target = back < p ? p - back : 0.f;
    Ref<SplineFollower> followerRef = f;
    // A knockback that comes while one runs replaces it, so the two never pull the follower apart.
    Tweens::Kill(static_cast<const Object*>(this));
    // The tween writes the follower's percent directly, which is why its speed is 0 meanwhile. It
    // is filed under this component, the same key the Kill above looks for.
    Tweens::To([p] { return p; },
               [followerRef](float v) {
                   if (SplineFollower* fl = followerRef.Get()) fl->SetPercent(v);
               },
               target, time)
        .SetTarget(static_cast<const Object*>(this))
        .OnComplete([self] {
            // Speed is read when the knockback ends, so a change made to playerSpeed in the
            // meantime is picked up.
            if (PlayerController* me = self.Get()) me->SetPlayerSpeed();
            LogInfo("Knockback done.");
        });
}

// ---- Carried dispensers ----

void PlayerController::DropFrontDispenser() {
    Transform* front = dispensers->transform()->GetChild(0);
    if (!front) return;
    // Detached with its world place kept, the dispenser stays on the track while the runner moves
    // on, then shrinks after half a second.
    front->SetParent(nullptr, true);
    Tweens::Scale(front, 0.001f, 0.5f).SetDelay(0.5f);
}

void PlayerController::MoveDispenser(Transform* d, Vec3 localPosition, bool turn, bool startsShooting) {
    Tween move = Tweens::LocalMove(d, localPosition, 0.35f);
    if (turn) Tweens::LocalRotate(d, Vec3{0, 90, 0}, 0.35f);
    if (!startsShooting) return;
    Ref<PlayerController> self = this;
    // Both references are checked again on arrival, since the player or the dispenser may be gone
    // by the end of the 0.35 second move.
    Ref<GameObject> dispenser = d->gameObject();
    move.OnComplete([self, dispenser] {
        PlayerController* me = self.Get();
        GameObject* dis = dispenser.Get();
        if (!me || !dis) return;
        Transform* head = dis->transform()->GetChild(0);
        OnShootStart.Raise(dis, head ? head->gameObject() : nullptr, me->soapIndex);
        // The follower was switched off by EndMiniGame; the first dispenser to arrive sets the run
        // going again.
        if (SplineFollower* f = me->follower.Get()) f->follow = true;
    });
}

// Child 0 in front; rows of 3, 4, 5 ... behind it, each full row centred. After the mini-game child 0
// turns too and every other dispenser starts shooting when it arrives.
void PlayerController::PlaceInRows(bool afterMiniGame) {
    Transform* container = dispensers->transform();
    std::vector<Transform*> children = container->children();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    MoveDispenser(children[0], Vec3{0, 0.4f, 0}, afterMiniGame, false);
    // Centres a first row that is not full. With 2 dispensers the start is x = 0; with 3 it is
    // -0.4, giving -0.4 and 0.4; from 4 on it is -0.8, giving -0.8, 0 and 0.8.
    const float a0 = static_cast<float>(std::min(n - 2, 2));
    int next = 1;
    for (int row = 0; next < n; ++row) {
        float z = -0.8f * static_cast<float>(row + 1);
        // Each row is one dispenser wider, so it starts 0.4 further left: the row of four runs
        // from -1.2 to 1.2. A last row that is not full fills from the left.
        float x = -0.4f * (a0 + static_cast<float>(row));
        for (int k = 0; k < row + 3 && next < n; ++k, ++next, x += 0.8f)
            MoveDispenser(children[static_cast<size_t>(next)], Vec3{x, 0.4f, z}, true, afterMiniGame);
    }
}

void PlayerController::DispensersNewPos() {
    if (!dispensers) return;
    PlaceInRows(false);
}

void PlayerController::SetDispenserPositions() {
    GameObject* shelf = activatedDispenser.Get();
    int k = shelf ? shelf->transform()->childCount() : 0;
    // No dispenser made it to the shelf, so there is nothing to shoot with and the game is lost.
    if (k == 0) {
        if (GameController* gc = GameController::instance.Get()) gc->GameOver();
        return;
    }
    GameObject* container = dispensers.Get();
    if (!container) {
        LogError("PlayerController: no dispensers container; the finished dispensers stay on the shelf");
        return;
    }
    // The children are copied into a list first, because each SetParent takes one away from the
    // shelf while the loop runs.
    std::vector<Transform*> finished = shelf->transform()->children();
    for (Transform* d : finished) d->SetParent(container->transform(), true);
    // Read again after the move, so dispensers carried from before the mini-game are laid out with
    // the new ones.
    std::vector<Transform*> carried = container->transform()->children();
    int n = static_cast<int>(carried.size());
    if (n >= 3) {
        PlaceInRows(true);
        return;
    }
    // One or two dispensers stand side by side and all of them shoot: one at x = 0, two at -0.4
    // and 0.4.
    for (int i = 0; i < n; ++i)
        MoveDispenser(carried[static_cast<size_t>(i)],
                      Vec3{0.8f * static_cast<float>(i) - 0.4f * static_cast<float>(n - 1), 0.4f, 0}, true,
                      true);
}

// ---- Mini-game ----

float PlayerController::DispenserFillSpeed(float decreasOfCupValue, float level, float lbs,
                                           float dispenserLbs) {
    // A designer may leave the cup level at the offset or a dispenser without weight: no fill then.
    if (level == 0 || dispenserLbs == 0) return 0.0002f;
    // With a decrease of 0.01, level 0.5, a cup of 10 and a dispenser of 20: 11 / 5 = 2.2, times
    // 0.01 and times 0.5 is 0.011, plus the base of 0.0002 gives 0.0112.
    return decreasOfCupValue * (11.f / (level * 10.f)) * (lbs / dispenserLbs) + 0.0002f;
}

void PlayerController::StartMiniGame() {
    isMiniGame = true;
    if (SplineFollower* f = follower.Get()) f->follow = false;
    if (playerSpeed) playerSpeed->Value = 2;
    SetPlayerSpeed();
    // Holds MiniGameTick back until StartPouring, while the cup is fetched and its parts are still
    // unknown. The steps run in a chain: StartMiniGame, TakeCup, CupInHand, StartPouring.
    isPlayerChanging = true;
    if (Transform* parent = transform()->parent())
        if (Transform* second = parent->GetChild(1)) second->SetParent(nullptr, true);
    if (GameObject* head = pipeHead.Get()) head->transform()->SetParent(nullptr, true);
    Ref<PlayerController> self = this;
    Tweens::MoveX(transform(), 0, 0.4f).SetEase(Ease::Linear).OnComplete([self] {
        if (PlayerController* me = self.Get()) me->TakeCup();
    });
}

void PlayerController::TakeCup() {
    if (GameObject* k = knives.Get()) k->SetActive(false);
    // The steering range is set to 3 units either way for the mini-game.
    if (platformLimits) {
        platformLimits->MaxValue = 3;
        platformLimits->MinValue = -3;
    }
    GameObject* c = cup.Get();
    if (!c) {
        LogError("PlayerController: the mini-game has no cup to take; the run goes on without pouring");
        // The follower was stopped in StartMiniGame and CupInHand starts it again, so skipping
        // this call would leave the runner standing.
        CupInHand();
        return;
    }
    c->transform()->SetParent(transform(), true);
    Ref<PlayerController> self = this;
    Tweens::LocalMove(c->transform(), Vec3{-1, 1.8f, 0}, 0.5f).OnComplete([self] {
        if (PlayerController* me = self.Get()) me->CupInHand();
    });
}

void PlayerController::CupInHand() {
    SetTutorialHint(1);
    if (SplineFollower* f = follower.Get()) f->follow = true;
    Ref<PlayerController> self = this;
    // For these 1.6 seconds the runner already moves at speed 2 but nothing is poured.
    Tweens::DelayedCall(1.6f, [self] {
        if (PlayerController* me = self.Get()) me->StartPouring();
    });
}

void PlayerController::StartPouring() {
    isPlayerChanging = false;
    if (playerSpeed) playerSpeed->Value = 1.4f;
    SetPlayerSpeed();
    GameObject* c = cup.Get();
    Transform* body = c ? c->transform()->GetChild(0) : nullptr;
    if (!body) {
        LogError("PlayerController: the cup has no body (child 0); nothing is poured");
        return;
    }
    // The parts are found by child order: the cup's child 0 is the body, the body's child 0 holds
    // the pouring sync and its child 1 the stream, whose own child 1 holds the particles.
    // Reordering these children breaks the lookup.
    cupBody_ = body->gameObject();
    if (auto* col = body->gameObject()->GetComponent<Collider>()) col->SetEnabled(false);
    auto* cupController = body->gameObject()->GetComponent<CupController>();
    if (cupController && cupController->counter)
        Tweens::LocalRotate(cupController->counter->transform(), Vec3{0, 0, 40}, 0.4f);
    cupLbs = cupController ? cupController->currentLbs : 0.f;
    Transform* stream = body->GetChild(1);
    pourStream_ = stream ? stream->gameObject()->GetComponent<ParticleSystem>() : nullptr;
    Transform* particles = stream ? stream->GetChild(1) : nullptr;
    pourParticles_ = particles ? particles->gameObject() : nullptr;
    if (soapIndex < 0 || soapIndex >= static_cast<int>(soapColors.size())) {
        LogError("PlayerController: soap index " + std::to_string(soapIndex) +
                 " has no colour in soapColors; the pour keeps its colour");
    } else if (auto* ps = particles ? particles->gameObject()->GetComponent<ParticleSystem>() : nullptr) {
        ps->startColor = soapColors[static_cast<size_t>(soapIndex)];
    }
    LogInfo("cup" + NumberText::Format(cupLbs));
    // Level and value are both counted from an offset of 0.4. A liquid level of 0.9 gives cupLevel
    // 0.5, and the decrease speed below becomes 0.5 * 0.014 = 0.007.
    if (auto* liquid = body->gameObject()->GetComponent<LiquidVolume>()) cupLevel = liquid->level - 0.4f;
    Transform* syncT = body->GetChild(0);
    pourSync_ = syncT ? syncT->gameObject()->GetComponent<LiquidLevelPouringSync>() : nullptr;
    if (LiquidLevelPouringSync* sync = pourSync_.Get()) {
        cupValue = sync->cupValue - 0.4f;
        sync->decreaseSpeed = cupLevel * 0.014f;
        sync->decreasOfCupValue = cupValue * 0.014f;
    }
    Tweens::LocalRotate(c->transform(), Vec3{0, 0, -40}, 0.4f);
    if (stream) stream->gameObject()->SetActive(true);
    Ref<GameObject> later = pourParticles_;
    // The particles come on 0.3 seconds later, when most of the 0.4 second tilt is done.
    Tweens::DelayedCall(0.3f, [later] {
        if (GameObject* p = later.Get()) p->SetActive(true);
    });
}

void PlayerController::MiniGameTick() {
    if (!isMiniGame || isPlayerChanging || isMiniGameCupRunOut) return;
    timeLeft -= GetTime().deltaTime;
    if (timeLeft >= 0) return;
    MiniGamePlaying();
    // The countdown restarts from the full interval, so a slow frame pours at most once and missed
    // ticks are not made up.
    timeLeft = kMiniGameTickSeconds;
}

void PlayerController::MiniGamePlaying() {
    if (ParticleSystem* stream = pourStream_.Get()) stream->Play();
    LiquidLevelPouringSync* sync = pourSync_.Get();
    // The cup loses liquid on every tick, whether or not a dispenser is there to catch it.
    if (sync) sync->DecreaseLiquid();
    if (!currentDispenser) return;
    WombixSDK::Wombix::VibrateSoft();
    auto* dispenser = currentDispenser->GetComponent<DispenserController>();
    if (!dispenser || !sync) return;
    LogInfo(NumberText::Format(dispenser->lbs != 0 ? cupLbs / dispenser->lbs : 0.f) + " " +
            NumberText::Format(sync->decreasOfCupValue));
    // The speed is worked out anew each tick because the current dispenser, and so its weight, can
    // change between pits.
    dispenser->fillSpeed = DispenserFillSpeed(sync->decreasOfCupValue, cupLevel, cupLbs, dispenser->lbs);
    dispenser->FillDispenser();
}

void PlayerController::OnCupRunOut() {
    LogInfo("RunOut");
    isMiniGameCupRunOut = true;
    // The follower is switched off so that it does not fight the tween below, which carries the
    // parent to the mini-game's end in half a second.
    if (SplineFollower* f = follower.Get()) f->follow = false;
    if (GameObject* p = pourParticles_.Get())
        if (auto* ps = p->GetComponent<ParticleSystem>()) ps->Stop();
    Transform* parent = transform()->parent();
    GameObject* end = miniGameEnd.Get();
    if (parent && end) Tweens::MoveZ(parent, end->transform()->position().z, 0.5f);
    if (LiquidLevelPouringSync* sync = pourSync_.Get()) sync->miniGameEnded();
}

void PlayerController::EndMiniGame(GameObject* other) {
    if (GameObject* p = pourParticles_.Get()) p->SetActive(false);
    if (ParticleSystem* stream = pourStream_.Get()) stream->Stop();
    if (other)
        if (auto* col = other->GetComponent<Collider>()) col->SetEnabled(false);
    // It stays off until the dispensers are in place; MoveDispenser turns it on again.
    if (SplineFollower* f = follower.Get()) f->follow = false;
    isMiniGame = false;
    isPlayerChanging = true;
    if (playerSpeed) playerSpeed->Value = 5;
    SetPlayerSpeed();
    OnMiniGameEnd.Raise();
    if (LiquidLevelPouringSync* sync = pourSync_.Get()) sync->miniGameEnded();
    if (auto* box = GetComponent<BoxCollider>()) box->center = Vec3{0, 0, 0};
    // Earlier tweens on the player's transform are ended first, so they cannot pull against the
    // move below.
    Tweens::Kill(transform());
    // The player runs on to 5 units past the end gate, or past its own place when there is no gate
    // object.
    float z = other ? other->transform()->position().z + 5.f : transform()->position().z + 5.f;
    Ref<PlayerController> self = this;
    Tweens::MoveZ(transform(), z, 0.5f).SetEase(Ease::Linear).OnComplete([self] {
        PlayerController* me = self.Get();
        if (!me) return;
        // The cup is hidden before the layout, which may end the game at once if the shelf is
        // empty.
        if (GameObject* c = me->cup.Get()) c->SetActive(false);
        me->SetDispenserPositions();
    });
}

}  // namespace suds
