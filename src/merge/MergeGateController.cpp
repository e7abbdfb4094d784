// MergeGateController: following the pointer, choosing the target holder, dropping, merging, the looks.
#include "merge/MergeGateController.h"

#include <algorithm>
#include <utility>

#include "core/AudioCues.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "merge/HolderController.h"
#include "merge/MergeGateGameController.h"

namespace suds {

namespace {
const Vec3 kRestRotation{0, 90, 0};
constexpr float kPunchSeconds = 0.5f;
constexpr int kPunchVibrato = 6;

void PlaySound(bool select) {
    MergeGateGameController* controller = MergeGateGameController::instance.Get();
    if (!controller) return;
    controller->Play(select ? controller->gateSelectSound : controller->gateDropSound);
}
}  // namespace

void MergeGateController::Start() {
    if (!outline) outline = GetComponentInChildren<Outline>(true);
    currentState = notSelected;
}

GameObject* MergeGateController::VoteHolder(Vec3 origin, Vec3 direction) {
    // 17 columns from +0.8 to -0.8, each of 8 rows from 0 down to -0.7: a patch under the pointer.
    std::vector<std::pair<GameObject*, int>> votes;
    for (int column = 0; column < 17; ++column) {
        const float dx = 0.8f - 0.1f * static_cast<float>(column);
        for (int row = 0; row < 8; ++row) {
            const float dy = -0.1f * static_cast<float>(row);
            RaycastHit hit;
            if (!Physics::Raycast(Ray{origin + Vec3(dx, dy, 0), direction}, hit, kRayLength)) continue;
            GameObject* obj = hit.gameObject.Get();
            if (!obj || !obj->CompareTag(HolderController::kTag)) continue;
            auto it = std::find_if(votes.begin(), votes.end(), [&](auto& v) { return v.first == obj; });
            if (it == votes.end()) {
                votes.emplace_back(obj, 1);
            } else {
                ++it->second;
            }
        }
    }
    GameObject* best = nullptr;
    int bestVotes = 0;
    for (auto& [obj, count] : votes) {
        if (count > bestVotes) {
            best = obj;
            bestVotes = count;
        }
    }
    return best;
}

HolderController* MergeGateController::ThrowRay(Vec3 origin, Vec3 direction) {
    GameObject* obj = VoteHolder(origin, direction);
    return obj ? obj->GetComponent<HolderController>() : nullptr;
}

HolderController* MergeGateController::MoveGate(float xPos, float yPos, Vec3 rayDirection) {
    Camera* cam = Camera::main();
    if (!cam) {
        LogError("MergeGateController: no main camera; the gate cannot follow the pointer");
        return nullptr;
    }
    transform()->SetPosition(cam->ScreenToWorldPoint(Vec3(xPos, yPos, kDragDistance)));
    HolderController* target = ThrowRay(transform()->position(), rayDirection);
    ChangeMaterial(target);
    return target;
}

void MergeGateController::ChangeMaterial(HolderController* target) {
    if (!target) {
        currentState = selected;
        ResetMaterial();
        return;
    }
    if (target->HoldsGate()) {
        MergeGateController* other = target->GetCurrentObject();
        const bool same = other->availableVersion == availableVersion && availableVersion < five;
        currentState = same ? onMergeSpot : onNotAvailableSpot;
        SetOutline(same);
    } else if (target->GetCurrentObject() || target->transform()->childCount() > 0) {
        // A gate is still flying into it (a merge that has not finished): not a place to drop on.
        currentState = onNotAvailableSpot;
        SetOutline(false);
    } else {
        currentState = onAvailableSpot;
        SetOutline(true);
    }
}

void MergeGateController::SetOutline(bool green) {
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

void MergeGateController::ResetMaterial() {
    if (!changedGreen && !changedRed) return;
    if (Outline* o = outline.Get()) o->width = 0;
    changedGreen = changedRed = false;
}

bool MergeGateController::IsSelectable() {
    if (!isSelectable) return false;
    GateSelected();
    return true;
}

void MergeGateController::GateSelected() {
    transform()->SetParent(nullptr, true);
    lastHolder = currentHolder;
    currentHolder = nullptr;
    ChangeScale(1.2f);
    currentState = selected;
    PlaySound(true);
}

void MergeGateController::GatePlaced(HolderController* detectedArea) {
    ResetMaterial();
    PlaySound(false);
    switch (currentState) {
        case notSelected:
            currentHolder = detectedArea;
            lastHolder = nullptr;
            SnapInto(currentHolder.Get(), true);
            break;
        case selected:
            if (lastHolder && lastHolder->CompareTag(HolderController::kTag)) {
                currentHolder = lastHolder;
                lastHolder = nullptr;
                SnapInto(currentHolder.Get(), true);
            }
            break;
        case onAvailableSpot: {
            if (!detectedArea) break;
            if (HolderController* from = lastHolder.Get()) from->SetCurrentObject(nullptr);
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
        }
        case onNotAvailableSpot:
            currentHolder = lastHolder;
            lastHolder = nullptr;
            SnapInto(currentHolder.Get(), true);
            break;
        case onMergeSpot:
            Merge(detectedArea);
            break;
    }
}

void MergeGateController::SnapInto(HolderController* holder, bool rotate) {
    if (!holder) {
        // Only a gate that never had a holder gets here; it would float where it was dropped.
        LogWarning("MergeGateController: " + name() + " has no holder to go to");
        return;
    }
    holder->SetCurrentObject(this);
    isSelectable = false;
    transform()->SetParent(holder->transform(), true);
    ChangeScale(holder->GetObjectScale());
    if (rotate) Tweens::LocalRotate(transform(), kRestRotation, kSnapSeconds).SetEase(Ease::Linear);
    Tweens::LocalMove(transform(), holder->GetLocalPositionForObject(), kSnapSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { Placed(); });
}

void MergeGateController::Placed() {
    isSelectable = true;
    OnGateObjectPlaced.Raise();
}

void MergeGateController::Merge(HolderController* target) {
    MergeGateController* upgraded = target ? target->GetCurrentObject() : nullptr;
    if (upgraded) AudioCues::Play(AudioCue::Merge);
    if (!upgraded) {
        LogWarning("MergeGateController: the merge target holds no gate; " + name() + " goes back");
        currentState = onNotAvailableSpot;
        GatePlaced(nullptr);
        return;
    }
    upgraded->isSelectable = false;
    if (HolderController* from = lastHolder.Get()) from->SetCurrentObject(nullptr);
    target->SetCurrentObject(nullptr);
    currentHolder = nullptr;
    lastHolder = nullptr;
    isSelectable = false;
    ChangeScale(upgraded->transform()->lossyScale().x);
    Tweens::LocalRotate(transform(), kRestRotation, kSnapSeconds).SetEase(Ease::Linear);
    Ref<MergeGateController> into = upgraded;
    Tweens::Move(transform(), upgraded->transform()->position(), kSnapSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, into] {
            if (MergeGateController* u = into.Get()) u->UpgradeGate();
            Destroy(gameObject());
            OnGateObjectPlaced.Raise();
        });
}

void MergeGateController::UpgradeGate() {
    HolderController* holder = currentHolder.Get();
    if (holder) {
        holder->SetCurrentObject(this);
        transform()->SetParent(holder->transform(), true);
    }
    ActivateGate(static_cast<int>(availableVersion) + 1);
    PunchScale();
    isSelectable = true;
}

void MergeGateController::PunchScale() {
    scaleUpTween.Kill();
    HolderController* holder = currentHolder.Get();
    const float scale = holder ? holder->GetObjectScale() : transform()->localScale().x;
    transform()->SetLocalScale(Vec3(scale));
    const bool bench = !holder || holder->GetHolderType() == HolderController::mergeArea;
    scaleUpTween =
        Tweens::PunchScale(transform(), bench ? benchPunch : inGamePunch, kPunchSeconds, kPunchVibrato, 1)
            .OnComplete([this] { scaleUpTween = Tween(); });
}

void MergeGateController::ActivateGate(int version) {
    if (version < 0 || version >= kVersionCount) {
        LogError("MergeGateController: version " + std::to_string(version) + " does not exist; " + name() +
                 " keeps version " + std::to_string(availableVersion));
        return;
    }
    availableVersion = static_cast<AvailableVersions>(version);
    const size_t v = static_cast<size_t>(version);
    if (GameObject* label = levelTextObject.Get()) {
        if (v < levelTextMaterials.size()) {
            if (auto* r = label->GetComponent<MeshRenderer>()) r->SetSharedMaterial(levelTextMaterials[v]);
        } else {
            LogError("MergeGateController: no label material for version " + std::to_string(version));
        }
        // Our labels are text: the number is written as well.
        if (auto* text = label->GetComponentInChildren<TextLabel>(true))
            text->text = std::to_string(version + 1);
    }
    if (GameObject* body = gateMesh.Get()) {
        if (v < objectMaterials.size()) {
            if (auto* r = body->GetComponent<MeshRenderer>()) r->material()->color = objectMaterials[v];
        } else {
            LogError("MergeGateController: no body colour for version " + std::to_string(version));
        }
    }
}

void MergeGateController::ChangeScale(float target) {
    const Vec3 to(target);
    if (math::Approximately(transform()->localScale(), to)) return;
    scaleUpTween.Kill();
    transform()->SetLocalScale(to * 0.9f);
    scaleUpTween = Tweens::Scale(transform(), to, kSnapSeconds).SetEase(Ease::Linear).OnComplete([this] {
        scaleUpTween = Tween();
    });
}

}  // namespace suds
