// RunnerMergeGateController: the runner-merge object's classification of a target, equipping, and its looks.
#include "merge/RunnerMergeGateController.h"

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/Wombix.h"
#include "engine/ui/TextLabel.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeGameManager.h"

namespace suds {

namespace {
using WombixSDK::Wombix;
}  // namespace

// Decides what a dragged runner object may do on the holder under it, and carries out equipping.
// ChangeMaterial turns the target into a state and an outline, Dropped answers that state with
// vibration and sound, and EquipOn handles a drop on the in-game holder. The equipped level of
// each kind lives in the preferences, counted from 1, while availableVersion counts from 0, hence
// the + 1 wherever the two meet. Code that changes the saved level raises ResetSkin after saving,
// so listeners read the new value.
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
    // Strictly greater, so an equal level does not count as better: version three gives 3, which
    // beats a saved 2 but not a saved 3. With nothing saved, 1 > 0 makes even the lowest object
    // better.
    return static_cast<int>(availableVersion) + 1 > SavedInGameLevel(objectType);
}

Color RunnerMergeGateController::GetColors() const {
    return BetterThanEquipped() ? Color{0, 1, 0, 0.7f} : Color{1, 0, 0, 0.7f};
}

void RunnerMergeGateController::ChangeMaterial(RunnerHolderController* target) {
    bool green = false;
    // No holder under the object: it is merely held, so it shows neither green nor red.
    if (!target) {
        currentState = selected;
        ResetMaterial();
        return;
    }
    if (target->GetHolderType() == RunnerHolderController::inGame) {
        green = BetterThanEquipped();
    } else if (target->HoldsGate()) {
        RunnerMergeGateController* other = target->GetCurrentObject();
        // A merge needs the same kind and the same level, and six has no level above it. Two
        // objects of version two match; a two and a three, or two sixes, do not.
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

void RunnerMergeGateController::Picked() {
    Wombix::VibrateSoft();
    AudioCues::Play(AudioCue::DishSelected);
}

void RunnerMergeGateController::Dropped(CurrentStates state) {
    if (state == onNotAvailableSpot) Wombix::VibrateThreeTimes();
    if (state == onMergeSpot) Wombix::VibrateHard();
    // States other than a refusal or a merge, equipping spots included, get the plain drop sound.
    AudioCues::Play(state == onNotAvailableSpot ? AudioCue::Refused
                    : state == onMergeSpot      ? AudioCue::Merge
                                                : AudioCue::Drop);
}

bool RunnerMergeGateController::EquipOn(RunnerHolderController* target) {
    // False means the target is not the in-game holder and nothing was changed. True means the
    // drop was dealt with here, even when the object could not be equipped.
    if (target->GetHolderType() != RunnerHolderController::inGame) return false;
    // The object stays on the bench; its holder becomes the base holder of its kind.
    currentHolder = lastHolder;
    lastHolder = nullptr;
    RunnerHolderController* own = currentHolder.Get();
    if (!own) {
        LogWarning("RunnerMergeGateController: " + name() +
                   " has no holder to go back to; it is not equipped");
        return true;
    }
    own->SetCurrentObject(this);
    if (RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get()) {
        Ref<RunnerHolderController>& base = TypeOfTag(gameObject()->tag()) == ObjectType1
                                                ? manager->currentObjectType1
                                                : manager->currentObjectType2;
        // The old base is unmarked before the new one is marked. When both are the same holder,
        // the reverse order would leave the equipped object unmarked.
        if (RunnerHolderController* previous = base.Get()) previous->SetBaseHolder(false);
    }
    own->SetBaseHolder(true);
    SnapInto(own, 0);
    // Saved before the event, since the handlers read the level back from the preferences.
    SaveInGameLevel(objectType, static_cast<int>(availableVersion) + 1);
    ResetSkin.Raise(objectType);
    Wombix::VibrateHard();
    return true;
}

void RunnerMergeGateController::Upgraded(RunnerHolderController* holder) {
    // An upgrade on an ordinary bench holder does not touch what is equipped. On the base holder
    // the saved level follows the object, so a merge from version one to version two saves 2.
    if (!holder->GetBaseHolder()) return;
    SaveInGameLevel(objectType, static_cast<int>(availableVersion) + 1);
    ResetSkin.Raise(objectType);
}

void RunnerMergeGateController::ResetSkinFunc() {
    // Un-equipping stores 1, not 0, so afterwards a level 1 object no longer counts as better than
    // the equipped one.
    SaveInGameLevel(objectType, 1);
    ResetSkin.Raise(objectType);
}

void RunnerMergeGateController::ActivateGate(int version) {
    if (version < 0 || version >= kVersionCount) {
        LogError("RunnerMergeGateController: level " + std::to_string(version + 1) + " does not exist; " +
                 name() + " keeps level " + std::to_string(availableVersion + 1));
        return;
    }
    Transform* t = transform();
    const int count = t->childCount();
    // At least seven children are needed: the six models in order of level, then the label holder
    // as the last child.
    if (count < kVersionCount + 1) {
        LogError("RunnerMergeGateController: " + name() + " has " + std::to_string(count) +
                 " children, not six models and a label");
        return;
    }
    // Set after both checks, so a refused call leaves the level and the models as they were.
    availableVersion = static_cast<AvailableVersions>(version);
    // The last child is skipped so the label stays visible. Version 2 shows child 2, hides the
    // other models and writes "3".
    for (int i = 0; i < count - 1; ++i) t->GetChild(i)->gameObject()->SetActive(i == version);
    Transform* labelHolder = t->GetChild(count - 1);
    Transform* label = labelHolder->childCount() > 0 ? labelHolder->GetChild(0) : nullptr;
    if (auto* text = label ? label->gameObject()->GetComponent<TextLabel>() : nullptr) {
        text->text = std::to_string(version + 1);
    } else {
        LogError("RunnerMergeGateController: " + name() + " has no level label");
    }
}

}  // namespace suds
