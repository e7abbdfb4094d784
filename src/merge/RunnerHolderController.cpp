// RunnerHolderController: saving and restoring the held object, the base flag and the bench light.
#include "merge/RunnerHolderController.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "core/Data.h"
#include "core/FloatPairCodec.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGameManager.h"
#include "merge/RunnerMergeGateController.h"

namespace suds {

namespace {
// A stored number that must be a whole number from lo to hi; nothing otherwise.
std::optional<int> WholeIn(float v, int lo, int hi) {
    // The cast drops any fraction, so for 1 to 2 the value 2.7 gives 2, while 3 is refused. Values
    // that are not finite are stopped here as well, since casting them to int is undefined.
    if (!std::isfinite(v) || v < static_cast<float>(lo) || v >= static_cast<float>(hi) + 1)
        return std::nullopt;
    return static_cast<int>(v);
}
}  // namespace

void RunnerHolderController::Awake() {
    // The first in-level holder to wake on a fresh save writes level 1 for both weapon and metal.
    // The saved flag makes later holders and later starts leave the stored levels alone.
    if (holderType != inGame) return;
    PrefsStore& prefs = GetPrefs();
    if (prefs.GetInt(Data::IngameObjectSaved, 0) != 0) return;
    prefs.SetInt(Data::IngameWeapon, 1);
    prefs.SetInt(Data::IngameMetal, 1);
    prefs.SetInt(Data::IngameObjectSaved, 1);
    prefs.Save();
}

void RunnerHolderController::Start() {
    InitializePrefsObjects();
}

void RunnerHolderController::InitializePrefsObjects() {
    // The holder's name is the storage key, so two holders must not share one. The pair (0, 0) is
    // what Stored writes for an empty holder.
    const Vec2 saved = FloatPairCodec::Read(name(), Vec2(0, 0));
    if (saved == Vec2(0, 0)) return;
    // Saved data is untrusted: a kind or level that does not exist leaves the holder empty.
    const std::optional<int> kind = WholeIn(saved.x, 1, 2);
    const std::optional<int> level = WholeIn(saved.y, 1, RunnerMergeGateController::kVersionCount);
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get();
    if (!kind || !level) {
        LogWarning("RunnerHolderController: holder " + name() + " has a damaged saved object (" +
                   std::to_string(saved.x) + ", " + std::to_string(saved.y) + "); it starts empty");
        // Goes through Stored, which overwrites the damaged pair with (0, 0), so the next start
        // finds an ordinary empty holder.
        SetCurrentObject(nullptr);
        if (GetPrefs().GetInt(BaseKey(), 0) == 1) SetBaseHolder(false);
        return;
    }
    // Unlike damaged data, a missing manager leaves the saved pair as it is, to be restored
    // another time.
    if (!manager) {
        LogError("RunnerHolderController: no RunnerMergeGameManager; holder " + name() + " starts empty");
        return;
    }
    const std::string& kindName = *kind == 1 ? Data::ObjectType1 : Data::ObjectType2;
    GameObject* obj = manager->CreatedObject(kindName, *level, transform()->position());
    RunnerMergeGateController* object = obj ? obj->GetComponent<RunnerMergeGateController>() : nullptr;
    if (!object) return;
    // Starting from zero makes the scale differ from the holder's, so ChangeScale plays its pop
    // instead of returning early.
    obj->transform()->SetLocalScale(Vec3(0));
    object->GatePlaced(this);
    // Comes after GatePlaced because BaseReportStart reads the tag from the holder's child.
    // GetBaseHolder also switches the light to match the stored flag.
    if (holderType == mergeArea && GetBaseHolder()) BaseReportStart();
}

void RunnerHolderController::BaseReportStart() {
    if (transform()->childCount() == 0) return;
    ReportBase(transform()->GetChild(0)->gameObject()->tag());
}

void RunnerHolderController::ReportBase(const std::string& tag) {
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get();
    if (!manager) return;
    // The manager keeps one base holder for each kind; any type other than ObjectType1 goes into
    // the second slot.
    if (RunnerMergeGateController::TypeOfTag(tag) == RunnerMergeGateController::ObjectType1) {
        manager->currentObjectType1 = this;
    } else {
        manager->currentObjectType2 = this;
    }
}

void RunnerHolderController::Stored() {
    RunnerMergeGateController* gate = currentGate.Get();
    // Both numbers are stored one higher than their enum values, which leaves (0, 0) free to mean
    // empty. Type 0 at version 2 is saved as (1, 3), and InitializePrefsObjects reads that as kind
    // 1, level 3.
    const Vec2 pair =
        gate ? Vec2(static_cast<float>(gate->objectType) + 1, static_cast<float>(gate->availableVersion) + 1)
             : Vec2(0, 0);
    FloatPairCodec::Write(name(), pair);
    GetPrefs().Save();
}

// Reading the flag also sets the light, so a restored holder shows its state without a further
// call.
bool RunnerHolderController::GetBaseHolder() {
    const bool base = GetPrefs().GetInt(BaseKey(), 0) == 1;
    SetLight(base);
    return base;
}

void RunnerHolderController::SetBaseHolder(bool baseBool) {
    PrefsStore& prefs = GetPrefs();
    prefs.SetInt(BaseKey(), baseBool ? 1 : 0);
    prefs.Save();
    SetLight(baseBool);
    // Only a holder that becomes the base is reported to the manager.
    if (!baseBool) return;
    RunnerMergeAreaController* area = RunnerMergeAreaController::instance.Get();
    // During a drag the selected object decides the kind, ahead of whatever this holder has
    // stored.
    RunnerMergeGateController* dragged = area ? area->selectedObject.Get() : nullptr;
    // Outside a drag (restoring, tests) the held object tells the kind.
    if (!dragged) dragged = currentGate.Get();
    if (dragged) ReportBase(dragged->gameObject()->tag());
}

void RunnerHolderController::SetLight(bool on) {
    const std::string& n = name();
    // The length is tested before the two characters are read. The cast is needed because isdigit
    // is undefined for negative char values.
    if (n.size() < 2 || !std::isdigit(static_cast<unsigned char>(n[0])) ||
        !std::isdigit(static_cast<unsigned char>(n[1]))) {
        LogWarning("RunnerHolderController: holder name " + n +
                   " does not start with its two-digit light number");
        return;
    }
    // Names count from 1 and children from 0: a name starting with 07 gives index 6. A name
    // starting with 00 gives -1, which the range check below turns away.
    const int index = (n[0] - '0') * 10 + (n[1] - '0') - 1;
    RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get();
    GameObject* grid = manager ? manager->Grid.Get() : nullptr;
    if (!grid) return;
    if (index < 0 || index >= grid->transform()->childCount()) {
        LogWarning("RunnerHolderController: no light " + std::to_string(index + 1) + " for holder " + n);
        return;
    }
    grid->transform()->GetChild(index)->gameObject()->SetActive(on);
}

// Clears the flag and the light even when the holder is empty; the skin is reset only when an
// object is held.
void RunnerHolderController::Back2theArea() {
    SetBaseHolder(false);
    if (RunnerMergeGateController* object = currentGate.Get()) object->ResetSkinFunc();
}

}  // namespace suds
