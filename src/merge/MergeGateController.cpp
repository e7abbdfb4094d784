// MergeGateController: the gate's classification of a target holder, its sounds and its looks.
#include "merge/MergeGateController.h"

#include "core/AudioCues.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "merge/HolderController.h"
#include "merge/MergeGateGameController.h"

namespace suds {

namespace {
// Stays silent when no controller instance is registered, so gates can still be picked up and
// dropped without one.
void PlaySound(bool select) {
    MergeGateGameController* controller = MergeGateGameController::instance.Get();
    if (!controller) return;
    controller->Play(select ? controller->gateSelectSound : controller->gateDropSound);
}
}  // namespace

void MergeGateController::Start() {
    // An outline assigned beforehand is kept; the children are searched only when none is set.
    if (!outline) outline = GetComponentInChildren<Outline>(true);
    currentState = notSelected;
}

HolderController* MergeGateController::ThrowRay(Vec3 origin, Vec3 direction) {
    GameObject* obj = VoteHolder(origin, direction);
    return obj ? obj->GetComponent<HolderController>() : nullptr;
}

// Classifies the spot under a dragged gate and colours its outline to match. The state left here
// is what GatePlaced later acts on, so each branch has to set it, including the one for no target.
void MergeGateController::ChangeMaterial(HolderController* target) {
    if (!target) {
        currentState = selected;
        ResetMaterial();
        return;
    }
    // HoldsGate has to pass first: it guarantees a set object, which is why other is used below
    // without a null check.
    if (target->HoldsGate()) {
        MergeGateController* other = target->GetCurrentObject();
        // Merging needs equal versions with a next one to go to. Two gates of version three merge,
        // but two of version five do not, because 4 < 4 is false.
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

void MergeGateController::Picked() {
    PlaySound(true);
}

void MergeGateController::Dropped(CurrentStates state) {
    PlaySound(false);
    // A merge is heard as the drop sound plus the merge cue; the other states give the drop sound
    // alone.
    if (state == onMergeSpot) AudioCues::Play(AudioCue::Merge);
}

void MergeGateController::ActivateGate(int version) {
    // The check comes before the cast, so the enum never takes a value outside 0 to 4. UpgradeGate
    // asks for Version() + 1, and a request for 5 is refused here with the old version and looks
    // kept.
    if (version < 0 || version >= kVersionCount) {
        LogError("MergeGateController: version " + std::to_string(version) + " does not exist; " + name() +
                 " keeps version " + std::to_string(availableVersion));
        return;
    }
    availableVersion = static_cast<AvailableVersions>(version);
    const size_t v = static_cast<size_t>(version);
    if (GameObject* label = levelTextObject.Get()) {
        // A missing material is only logged: the version has already changed and the number is
        // still written.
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

}  // namespace suds
