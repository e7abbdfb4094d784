// KnifeController: stroke timings, cuts, routes along the pipe and the knife upgrades.
#include "cleaning/KnifeController.h"

#include "cleaning/CleaningHelpers.h"
#include "cleaning/KnifeAnimController.h"
#include "cleaning/PipeChildController.h"
#include "cleaning/SoapChildController.h"
#include "cleaning/SoapController.h"
#include "core/Data.h"
#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "runner/PlayerController.h"
#include "ui/CutRateUpgradeController.h"
#include "ui/KnifeLevelIncrementalController.h"

namespace suds {

namespace {
// Keeps the order of pipeBones, which becomes the order of travel. A bone scaled to zero counts as
// hidden and is left out, as is one that no longer exists.
void AppendVisibleBones(const GameObject* segment, std::vector<Ref<GameObject>>& route) {
    auto* part = segment ? segment->GetComponent<PipeChildController>() : nullptr;
    if (!part) return;
    for (const Ref<GameObject>& bone : part->pipeBones) {
        GameObject* b = bone.Get();
        if (b && !math::Approximately(b->transform()->localScale(), math::kZero)) route.push_back(bone);
    }
}
}  // namespace

// Every variant is switched off first, so exactly one is visible after TakeVariant. An unusable
// saved index falls back to 0 for this run without overwriting the stored value.
void KnifeController::KnifeInitiliaze() {
    Transform* t = transform();
    for (Transform* child : t->children()) child->gameObject()->SetActive(false);
    knifeIndex = Data::GetStoredIndex(Data::KnifeIndex);
    if (knifeIndex < 0 || knifeIndex >= t->childCount()) {
        LogError("KnifeController on \"" + name() + "\": saved knife index " + std::to_string(knifeIndex) +
                 " has no variant (" + std::to_string(t->childCount()) + "); the first one is used");
        knifeIndex = 0;
    }
    TakeVariant(knifeIndex);
}

// Moves anim and collider to the new variant together, so the stroke never drives the animator of
// one knife and the collider of another. If the child is missing both become null, which their
// users check for.
void KnifeController::TakeVariant(int index) {
    Transform* variant = cleaning::CheckedChild(transform(), index, "knife variant");
    if (!variant) {
        anim = nullptr;
        collider = nullptr;
        return;
    }
    variant->gameObject()->SetActive(true);
    anim = variant->gameObject()->GetComponent<Animator>();
    collider = variant->gameObject()->GetComponent<Collider>();
}

void KnifeController::Start() {
    // Runs before the player lookup, so the knife has its variant even when the parent is not the
    // player and Start returns early.
    KnifeInitiliaze();
    Transform* parent = transform()->parent();
    player = parent ? parent->gameObject() : nullptr;
    PlayerController* pc = PlayerComponent();
    if (!pc) {
        LogError("KnifeController on \"" + name() + "\": its parent is not the runner player");
        return;
    }
    pipeController = pc->pipeController;
    pipeHead = pc->pipeHead;
    pipeConnection = pc->pipeConnection;
    // The start of the route comes from the pipe head; without a head component it is null and
    // BuildRoute still adds it as the first entry.
    auto* head = pipeHead ? pipeHead->GetComponent<PipeChildController>() : nullptr;
    pipeStartPosition = head ? head->pipeStart : nullptr;
    LogInfo(pipeController ? pipeController->name() : std::string("null"));
}

void KnifeController::OnEnable() {
    // Each subscription here needs its matching Remove in OnDisable, otherwise a disabled knife
    // would go on reacting, or a re-enabled one would be subscribed twice.
    KnifeAnimController::OnWait.Add(this, &KnifeController::OnWait);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Add(
        this, &KnifeController::OnKnifeLevelUpgraded);
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Add(this,
                                                               &KnifeController::OnCutRateIncrementalUpgrade);
    PlayerController::OnCutRateUpgraded.Add(this, &KnifeController::OnCutRateUpgrade);
    PlayerController::OnCutLengthUpgraded.Add(this, &KnifeController::OnCutLengthUpgrade);
    PlayerController::OnCutAreaUpgraded.Add(this, &KnifeController::OnCutAreaUpgraded);
    PlayerController::OnGameStarted.Add(this, &KnifeController::OnGameStart);
}

void KnifeController::OnDisable() {
    KnifeAnimController::OnWait.Remove(this, &KnifeController::OnWait);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Remove(
        this, &KnifeController::OnKnifeLevelUpgraded);
    CutRateUpgradeController::OnCutRateIncrementalUpgraded.Remove(
        this, &KnifeController::OnCutRateIncrementalUpgrade);
    PlayerController::OnCutRateUpgraded.Remove(this, &KnifeController::OnCutRateUpgrade);
    PlayerController::OnCutLengthUpgraded.Remove(this, &KnifeController::OnCutLengthUpgrade);
    PlayerController::OnCutAreaUpgraded.Remove(this, &KnifeController::OnCutAreaUpgraded);
    PlayerController::OnGameStarted.Remove(this, &KnifeController::OnGameStart);
}

PlayerController* KnifeController::PlayerComponent() const {
    GameObject* p = player.Get();
    return p ? p->GetComponent<PlayerController>() : nullptr;
}

void KnifeController::SetColliderEnabled(bool on) {
    if (Collider* c = collider.Get()) c->SetEnabled(on);
}

// ---- Stroke ----

void KnifeController::OnGameStart() {
    StopRoutine(strokeRoutine_);  // a second start never runs two strokes at once
    strokeRoutine_ = StartRoutine(KnifeMovement());
}

// One stroke is down, hold, up, rest: with the default timings 0.6 + 1 + 0.6 + 1 = 3.2 s. The
// waits read the fields when they are reached, so an upgrade made during a stroke affects the
// waits still to come.
Routine KnifeController::KnifeMovement() {
    Transform* t = transform();
    while (true) {
        PlayerController* pc = PlayerComponent();
        // Checked only at the top of the loop, so a game that stops lets the current stroke finish
        // and holds the knife up.
        if (pc && !pc->isGameStarted) {
            // The wait can outlast the player, so it watches through a Ref; a player that is gone
            // also ends the wait.
            Ref<PlayerController> watched = pc;
            co_await Until([watched] { return !watched || watched->isGameStarted; });
        }
        if (Animator* a = anim.Get()) {
            a->SetFloat("speed", 1);
            a->SetBool("knife", true);
        }
        Tweens::LocalMoveY(t, kDownY, verticalWaitTime);
        Tweens::LocalRotate(t, Vec3{25, 0, -5}, verticalWaitTime);
        // The collider is on during the descent and the hold and off before the rise, so the knife
        // cuts on its way down but not on its way up.
        SetColliderEnabled(true);
        co_await Wait(verticalWaitTime);
        co_await Wait(horizontalWaitTime);
        SetColliderEnabled(false);
        Tweens::LocalMoveY(t, kUpY, verticalWaitTime);
        Tweens::LocalRotate(t, Vec3{0, 0, 0}, verticalWaitTime);
        co_await Wait(verticalWaitTime);
        if (Animator* a = anim.Get()) {
            a->SetFloat("speed", 1);
            a->SetBool("knife", false);
        }
        co_await Wait(fireRate);
    }
}

// OnWait carries no sender, so every enabled knife freezes its animator at the mark of any one of
// them. A routine is started only on an active component.
void KnifeController::OnWait() {
    if (Animator* a = anim.Get()) a->SetFloat("speed", 0);
    if (isActiveAndEnabled()) StartRoutine(AnimationWait());
}

Routine KnifeController::AnimationWait() {
    co_await Wait(verticalWaitTime);
    co_await Wait(horizontalWaitTime);
    // The animator is read after the waits, so if an upgrade changed the variant meanwhile, the
    // current one is set running.
    if (Animator* a = anim.Get()) a->SetFloat("speed", 1);
}

// ---- Cutting ----

void KnifeController::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (!other || !other->CompareTag("Soap")) return;
    auto* piece = other->GetComponent<SoapChildController>();
    // The piece itself decides through CanCut whether this contact counts; a refused piece
    // triggers no event, effect or flight.
    if (!piece || !piece->CanCut()) return;
    Cut(piece);
}

void KnifeController::OnTriggerEnter(Collider& other) {
    LogInfo(other.gameObject()->name() + " Trigger Detected");
}

void KnifeController::Cut(SoapChildController* piece) {
    if (PlayerController* pc = PlayerComponent()) pc->OnFirstCutSoap();
    OnSoapCut.Raise();
    ParticleSystem::PlayBurst(piece->transform()->position(), {Color{0.9f, 0.97f, 1.f, 0.85f}, ParticleSystem::Look::Bubble, 8, 2.5f, 0.16f, 0.55f, 2.f});
    WombixSDK::Wombix::VibrateMedium();
    piece->HitByKnife();
    // The hierarchy is bar, layer, piece, so the bar sits two levels up. Either parent may be
    // missing, in which case just the sound is skipped.
    Transform* layer = piece->transform()->parent();
    Transform* barT = layer ? layer->parent() : nullptr;
    auto* bar = barT ? barT->gameObject()->GetComponent<SoapController>() : nullptr;
    if (bar && !bar->soundPlayed) {
        // The flag lives on the bar, so cutting many pieces of one bar gives one sound, while the
        // next bar sounds again.
        bar->soundPlayed = true;
        cleaning::PlayOnGameControllerSource(&RunnerGameController::cutSoapSound, this);
    }
    if (piece->isGateSoap) OnGateSoapCut.Raise(piece->gate.Get());
    SoapMovement(piece);
}

std::vector<Ref<GameObject>> KnifeController::BuildRoute() const {
    std::vector<Ref<GameObject>> route;
    route.push_back(pipeStartPosition);
    AppendVisibleBones(pipeHead.Get(), route);
    if (GameObject* pipe = pipeController.Get()) {
        const auto& segments = pipe->transform()->children();
        // Segments are walked from the last child to the first: with children A, B, C the route is
        // start, head bones, then the bones of C, B and A.
        for (auto it = segments.rbegin(); it != segments.rend(); ++it)
            AppendVisibleBones((*it)->gameObject(), route);
    }
    return route;
}

void KnifeController::SoapMovement(SoapChildController* piece) {
    // The route is built once per cut, so a bone that becomes visible later is not in the list
    // handed to this piece.
    StartRoutine(piece->SoapMovement(pipeStartPosition, BuildRoute(), pipeConnection));
}

// ---- Upgrades ----

void KnifeController::OnKnifeLevelUpgraded() {
    Transform* t = transform();
    // At the last variant nothing happens: with 4 variants, index 3 returns here, with no save and
    // no OnKnifeUpgraded.
    if (knifeIndex + 1 >= t->childCount()) return;
    knifeIndex += 1;
    GetPrefs().SetInt(Data::KnifeIndex, knifeIndex);
    for (Transform* child : t->children()) child->gameObject()->SetActive(false);
    TakeVariant(knifeIndex);
    OnKnifeUpgraded.Raise();
}

void KnifeController::OnCutAreaUpgraded(float amount) {
    Transform* variant = cleaning::CheckedChild(transform(), knifeIndex, "knife variant");
    if (!variant) return;
    // The growth belongs to this variant alone; TakeVariant does not carry it over to the next
    // knife.
    Vec3 scale = variant->localScale() + Vec3{amount, amount, amount};
    // Only x is compared, then all axes get the cap: a scale of 1.3 with 0.2 added would be 1.5
    // and becomes 1.4.
    if (scale.x > kMaxCutArea) scale = Vec3{kMaxCutArea, kMaxCutArea, kMaxCutArea};
    Tweens::Scale(variant, scale, 1.f);
}

void KnifeController::OnCutRateUpgrade(float amount) {
    // A smaller fireRate means a shorter rest between strokes. Taking 0.2 from 0.3 would leave
    // 0.1, so 0.15 is kept.
    fireRate = std::max(fireRate - amount, kMinFireRate);
}

void KnifeController::OnCutRateIncrementalUpgrade() {
    if (RunnerGameController* rgc = RunnerGameController::instance.Get())
        WombixExtensions::WX_PlaySound(rgc->upgradeSound);
    fireRate = std::max(fireRate - 0.05f, kMinFireRate);
}

void KnifeController::OnCutLengthUpgrade(float amount) {
    // Lengthens both the hold of the stroke and the animator freeze in AnimationWait, which read
    // the same field and so stay in step.
    horizontalWaitTime += amount;
}

}  // namespace suds
