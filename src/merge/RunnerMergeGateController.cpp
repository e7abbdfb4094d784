// RunnerMergeGateController: the runner-merge object's drag, drop, equip and merge, and its looks.
#include "merge/RunnerMergeGateController.h"

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/Wombix.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "merge/MergeGateController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGameManager.h"

namespace suds {

namespace {
const Vec3 kRestRotation{0, 90, 0};
constexpr float kPunchSeconds = 0.5f;
constexpr int kPunchVibrato = 6;
using WombixSDK::Wombix;
}  // namespace

const std::string& RunnerMergeGateController::InGameLevelKey(ObjectTypes type) {
    return type == ObjectType1 ? Data::IngameWeapon : Data::IngameMetal;
}

int RunnerMergeGateController::SavedInGameLevel(ObjectTypes type) {
    return GetPrefs().GetInt(InGameLevelKey(type), 0);
}

void RunnerMergeGateController::SaveInGameLevel(ObjectTypes type, int level) {
    PrefsStore& prefs = GetPrefs();
    prefs.SetInt(InGameLevelKey(type), level);
    prefs.Save();
}

RunnerMergeGateController::ObjectTypes RunnerMergeGateController::TypeOfTag(const std::string& tag) {
    return tag == Data::ObjectType1 ? ObjectType1 : ObjectType2;
}

void RunnerMergeGateController::Start() {
    currentState = notSelected;
}

bool RunnerMergeGateController::BetterThanEquipped() const {
    return static_cast<int>(availableVersion) + 1 > SavedInGameLevel(objectType);
}

Color RunnerMergeGateController::GetColors() const {
    return BetterThanEquipped() ? Color{0, 1, 0, 0.7f} : Color{1, 0, 0, 0.7f};
}

RunnerHolderController* RunnerMergeGateController::MoveGate(float xPos, float yPos, Vec3 rayDirection) {
    Camera* cam = Camera::main();
    if (!cam) {
        LogError("RunnerMergeGateController: no main camera; the object cannot follow the pointer");
        return nullptr;
    }
    transform()->SetPosition(cam->ScreenToWorldPoint(Vec3(xPos, yPos, kDragDistance)));
    GameObject* hit = MergeGateController::VoteHolder(transform()->position(), rayDirection);
    RunnerHolderController* target = hit ? hit->GetComponent<RunnerHolderController>() : nullptr;
    ChangeMaterial(target);
    return target;
}

void RunnerMergeGateController::ChangeMaterial(RunnerHolderController* target) {
    bool green = false;
    if (!target) {
        currentState = selected;
        ResetMaterial();
        return;
    }
    if (target->GetHolderType() == RunnerHolderController::inGame) {
        green = BetterThanEquipped();
    } else if (target->HoldsGate()) {
        RunnerMergeGateController* other = target->GetCurrentObject();
        green = other->availableVersion == availableVersion && other->objectType == objectType &&
                availableVersion != six;
        currentState = green ? onMergeSpot : onNotAvailableSpot;
        SetOutline(green);
        return;
    } else {
        // A holder that an upgraded object is still flying back into is not free.
        green = !target->GetCurrentObject() && target->transform()->childCount() == 0;
    }
    currentState = green ? onAvailableSpot : onNotAvailableSpot;
    SetOutline(green);
}

void RunnerMergeGateController::SetOutline(bool green) {
    Outline* o = outline.Get();
    if (green && !changedGreen) {
        if (o) {
            o->width = kOutlineWidth;
            o->color = Color{0, 1, 0, 1};
        }
        changedGreen = true;
        changedRed = false;
    } else if (!green && !changedRed) {
        if (o) {
            o->width = kOutlineWidth;
            o->color = Color{1, 0, 0, 1};
        }
        changedRed = true;
        changedGreen = false;
    }
}

void RunnerMergeGateController::ResetMaterial() {
    if (!changedGreen && !changedRed) return;
    if (Outline* o = outline.Get()) o->width = 0;
    changedGreen = changedRed = false;
}

bool RunnerMergeGateController::IsSelectable() {
    if (!isSelectable) return false;
    GateSelected();
    return true;
}

void RunnerMergeGateController::GateSelected() {
    transform()->SetParent(nullptr, true);
    lastHolder = currentHolder;
    currentHolder = nullptr;
    ChangeScale(1.2f);
    currentState = selected;
    Wombix::VibrateSoft();
    AudioCues::Play(AudioCue::DishSelected);
}

void RunnerMergeGateController::GatePlaced(RunnerHolderController* detectedArea) {
    ResetMaterial();
    if (currentState == onNotAvailableSpot)
        AudioCues::Play(AudioCue::Refused);
    else if (currentState == onMergeSpot)
        AudioCues::Play(AudioCue::Merge);
    else
        AudioCues::Play(AudioCue::Drop);
    switch (currentState) {
        case notSelected:
            currentHolder = detectedArea;
            lastHolder = nullptr;
            SnapInto(currentHolder.Get(), kSnapSeconds);
            break;
        case selected:
            if (lastHolder && lastHolder->CompareTag(RunnerHolderController::kTag)) {
                currentHolder = lastHolder;
                lastHolder = nullptr;
                SnapInto(currentHolder.Get(), kSnapSeconds);
            }
            break;
        case onNotAvailableSpot:
            currentHolder = lastHolder;
            lastHolder = nullptr;
            SnapInto(currentHolder.Get(), kSnapSeconds);
            Wombix::VibrateThreeTimes();
            break;
        case onAvailableSpot:
            if (!detectedArea) break;
            if (detectedArea->GetHolderType() == RunnerHolderController::inGame) {
                Equip();
                break;
            }
            if (RunnerHolderController* from = lastHolder.Get()) from->SetCurrentObject(nullptr);
            currentHolder = detectedArea;
            lastHolder = nullptr;
            detectedArea->SetCurrentObject(this);
            isSelectable = false;
            transform()->SetParent(detectedArea->transform(), true);
            ChangeScale(detectedArea->GetObjectScale());
            Tweens::LocalMove(transform(), detectedArea->GetLocalPositionForObject(), kSnapSeconds)
                .SetEase(Ease::Linear)
                .OnComplete([this] { Placed(); });
            break;
        case onMergeSpot:
            Merge(detectedArea);
            Wombix::VibrateHard();
            break;
    }
}

void RunnerMergeGateController::Equip() {
    // The object stays on the bench; its holder becomes the base holder of its kind.
    currentHolder = lastHolder;
    lastHolder = nullptr;
    RunnerHolderController* own = currentHolder.Get();
    if (!own) {
        LogWarning("RunnerMergeGateController: " + name() +
                   " has no holder to go back to; it is not equipped");
        return;
    }
    own->SetCurrentObject(this);
    if (RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get()) {
        Ref<RunnerHolderController>& base = TypeOfTag(gameObject()->tag()) == ObjectType1
                                                ? manager->currentObjectType1
                                                : manager->currentObjectType2;
        if (RunnerHolderController* previous = base.Get()) previous->SetBaseHolder(false);
    }
    own->SetBaseHolder(true);
    SnapInto(own, 0);
    SaveInGameLevel(objectType, static_cast<int>(availableVersion) + 1);
    ResetSkin.Raise(objectType);
    Wombix::VibrateHard();
}

void RunnerMergeGateController::SnapInto(RunnerHolderController* holder, float seconds) {
    if (!holder) {
        LogWarning("RunnerMergeGateController: " + name() + " has no holder to go to");
        return;
    }
    holder->SetCurrentObject(this);
    isSelectable = false;
    transform()->SetParent(holder->transform(), true);
    ChangeScale(holder->GetObjectScale());
    Tweens::LocalRotate(transform(), kRestRotation, seconds).SetEase(Ease::Linear);
    Tweens::LocalMove(transform(), holder->GetLocalPositionForObject(), seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { Placed(); });
}

void RunnerMergeGateController::Placed() {
    isSelectable = true;
    OnGateObjectPlaced.Raise();
}

void RunnerMergeGateController::Merge(RunnerHolderController* target) {
    RunnerMergeGateController* upgraded = target ? target->GetCurrentObject() : nullptr;
    if (!upgraded) {
        LogWarning("RunnerMergeGateController: the merge target holds nothing; " + name() + " goes back");
        currentState = onNotAvailableSpot;
        GatePlaced(nullptr);
        return;
    }
    upgraded->isSelectable = false;
    if (RunnerHolderController* from = lastHolder.Get()) from->SetCurrentObject(nullptr);
    target->SetCurrentObject(nullptr);
    currentHolder = nullptr;
    lastHolder = nullptr;
    isSelectable = false;
    ChangeScale(upgraded->transform()->lossyScale().x);
    Tweens::LocalRotate(transform(), kRestRotation, kSnapSeconds).SetEase(Ease::Linear);
    Ref<RunnerMergeGateController> into = upgraded;
    Tweens::Move(transform(), upgraded->transform()->position(), kSnapSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, into] {
            if (RunnerMergeGateController* u = into.Get()) u->UpgradeGate();
            Destroy(gameObject());
            OnGateObjectPlaced.Raise();
        });
}

void RunnerMergeGateController::UpgradeGate() {
    RunnerHolderController* holder = currentHolder.Get();
    if (holder) transform()->SetParent(holder->transform(), true);
    ActivateGate(static_cast<int>(availableVersion) + 1);
    if (holder) {
        holder->SetCurrentObject(this);
        if (holder->GetBaseHolder()) {
            SaveInGameLevel(objectType, static_cast<int>(availableVersion) + 1);
            ResetSkin.Raise(objectType);
        }
    }
    PunchScale();
    isSelectable = true;
}

void RunnerMergeGateController::ResetSkinFunc() {
    SaveInGameLevel(objectType, 1);
    ResetSkin.Raise(objectType);
}

void RunnerMergeGateController::PunchScale() {
    scaleUpTween.Kill();
    RunnerHolderController* holder = currentHolder.Get();
    const float scale = holder ? holder->GetObjectScale() : transform()->localScale().x;
    transform()->SetLocalScale(Vec3(scale));
    const bool bench = !holder || holder->GetHolderType() == RunnerHolderController::mergeArea;
    scaleUpTween =
        Tweens::PunchScale(transform(), bench ? benchPunch : inGamePunch, kPunchSeconds, kPunchVibrato, 1)
            .OnComplete([this] { scaleUpTween = Tween(); });
}

void RunnerMergeGateController::ActivateGate(int version) {
    if (version < 0 || version >= kVersionCount) {
        LogError("RunnerMergeGateController: level " + std::to_string(version + 1) + " does not exist; " +
                 name() + " keeps level " + std::to_string(availableVersion + 1));
        return;
    }
    Transform* t = transform();
    const int count = t->childCount();
    if (count < kVersionCount + 1) {
        LogError("RunnerMergeGateController: " + name() + " has " + std::to_string(count) +
                 " children, not six models and a label");
        return;
    }
    availableVersion = static_cast<AvailableVersions>(version);
    for (int i = 0; i < count - 1; ++i) t->GetChild(i)->gameObject()->SetActive(i == version);
    Transform* labelHolder = t->GetChild(count - 1);
    Transform* label = labelHolder->childCount() > 0 ? labelHolder->GetChild(0) : nullptr;
    if (auto* text = label ? label->gameObject()->GetComponent<TextLabel>() : nullptr) {
        text->text = std::to_string(version + 1);
    } else {
        LogError("RunnerMergeGateController: " + name() + " has no level label");
    }
}

void RunnerMergeGateController::ChangeScale(float target) {
    const Vec3 to(target);
    if (math::Approximately(transform()->localScale(), to)) return;
    scaleUpTween.Kill();
    transform()->SetLocalScale(to * 0.9f);
    scaleUpTween = Tweens::Scale(transform(), to, kSnapSeconds).SetEase(Ease::Linear).OnComplete([this] {
        scaleUpTween = Tween();
    });
}

}  // namespace suds
