// MiniGameController: station building, soap arrivals, the shelf of full dispensers and the mini-game's end.
#include "cleaning/MiniGameController.h"

#include "cleaning/CleaningHelpers.h"
#include "cleaning/DispenserController.h"
#include "cleaning/PitController.h"
#include "cleaning/SoapChildController.h"
#include "core/Data.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "runner/PlayerController.h"
#include "ui/KnifeLevelIncrementalController.h"

namespace suds {

namespace {
void PlayEffect(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    if (auto* ps = obj->GetComponent<ParticleSystem>()) ps->Play();
}

void SetText(GameObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* label = obj->GetComponent<TextLabel>()) label->text = text;
}

// A missing parent is passed on as null, so CheckedChild logs both that case and a bad index, and
// callers just get null.
GameObject* ChildObject(const Ref<GameObject>& parent, int index, const char* what) {
    GameObject* p = parent.Get();
    Transform* t = cleaning::CheckedChild(p ? p->transform() : nullptr, index, what);
    return t ? t->gameObject() : nullptr;
}

// A missing object counts as having no children, so index limits can be computed without a
// separate check.
int ChildCount(const Ref<GameObject>& obj) {
    GameObject* o = obj.Get();
    return o ? o->transform()->childCount() : 0;
}
}  // namespace

void MiniGameController::Awake() {
    // Cached here because MachineColor and OnLiqColorChanged use machineLiq without looking it up.
    GameObject* liquid = machineLiquid.Get();
    machineLiq = liquid ? liquid->GetComponent<LiquidVolume>() : nullptr;
}

void MiniGameController::Start() {
    dispenserIndex = Data::GetStoredIndex(Data::DispenserIndex);
    const int templates = ChildCount(dispensersList);
    // With no templates there is no valid range to test against, so the saved index is kept and
    // Template reports the problem when a copy is wanted.
    if (templates > 0 && (dispenserIndex < 0 || dispenserIndex >= templates)) {
        LogError("MiniGameController on \"" + name() + "\": saved dispenser index " +
                 std::to_string(dispenserIndex) + " has no template (" + std::to_string(templates) +
                 "); level 0 is used");
        dispenserIndex = 0;
    }
    // The id is kept so that an upgrade can stop a build still in progress.
    createRoutine_ = StartRoutine(CreateDispenser());
    LogInfo(machineLiquid ? machineLiquid->name() : std::string("null"));
}

void MiniGameController::OnEnable() {
    PlayerController::OnSoapUpraded.Add(this, &MiniGameController::OnLiqColorChanged);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Add(
        this, &MiniGameController::OnDispenserUpgraded);
    SoapChildController::OnSoapInMachine.Add(this, &MiniGameController::FillingSoapCup);
    PlayerController::OnMiniGameEnd.Add(this, &MiniGameController::OnMiniGameEnded);
    DispenserController::OnDispenserActivated.Add(this, &MiniGameController::OnDispenserActivated);
}

void MiniGameController::OnDisable() {
    PlayerController::OnSoapUpraded.Remove(this, &MiniGameController::OnLiqColorChanged);
    KnifeLevelIncrementalController::OnKnifeLevelIncrementalUpgraded.Remove(
        this, &MiniGameController::OnDispenserUpgraded);
    SoapChildController::OnSoapInMachine.Remove(this, &MiniGameController::FillingSoapCup);
    PlayerController::OnMiniGameEnd.Remove(this, &MiniGameController::OnMiniGameEnded);
    DispenserController::OnDispenserActivated.Remove(this, &MiniGameController::OnDispenserActivated);
}

// New dispensers take the machine's present colour from here, since they missed earlier colour
// events; white is used when the machine has no liquid.
Color MiniGameController::MachineColor() const {
    LiquidVolume* liquid = machineLiq.Get();
    return liquid ? liquid->mainColor : Color::White();
}

void MiniGameController::OnLiqColorChanged(Color color, int /*index*/) {
    if (LiquidVolume* liquid = machineLiq.Get()) liquid->mainColor = color;
}

GameObject* MiniGameController::Template(int index) const {
    GameObject* list = dispensersList.Get();
    if (!list) {
        LogError("MiniGameController on \"" + name() + "\": no dispensersList");
        return nullptr;
    }
    Transform* t = cleaning::CheckedChild(list->transform(), index, "dispenser template");
    return t ? t->gameObject() : nullptr;
}

// The copy first appears at the controller's own position, so each caller must set its place
// afterwards. Null means there was no template and nothing was created.
GameObject* MiniGameController::MakeDispenser(int templateIndex, Transform* parent) {
    GameObject* original = Template(templateIndex);
    if (!original) return nullptr;
    return Instantiate(original, transform()->position(), Quat{1, 0, 0, 0}, parent);
}

// Builds the dispensers one by one with short waits, then places and labels them. Objects can
// disappear during a wait, so the holder is fetched again each round and dead entries are dropped
// before placing.
Routine MiniGameController::CreateDispenser() {
    if (GameObject* holder = tools.Get()) {
        // Clears what still stands under tools; full dispensers have been moved to the shelf and
        // survive a rebuild.
        for (Transform* child : holder->transform()->children()) Destroy(child->gameObject());
    }
    dispensers.clear();
    co_await Wait(0.1f);
    const int highest = ChildCount(dispensersList) - 4;
    for (int i = 0; i < kStations; ++i) {
        int candidate = dispenserIndex + i;
        // The last three templates are not used as higher neighbours. With 10 templates highest is
        // 6, so from dispenserIndex 5 the candidates run 5, 6, then 5 again instead of 7.
        if (candidate > highest) candidate = dispenserIndex;
        GameObject* holder = tools.Get();
        if (GameObject* d = MakeDispenser(candidate, holder ? holder->transform() : nullptr))
            dispensers.emplace_back(d);
        co_await Wait(0.1f);
    }
    std::erase_if(dispensers, [](const Ref<GameObject>& d) { return !d; });
    const int n = static_cast<int>(dispensers.size());
    if (n == 0) co_return;
    int right = GetRandom().Range(0, n - 1);
    // One dispenser is placed first, at the right with the last label. PlaceOnStation marks it, so
    // the loop below does not move it.
    PlaceOnStation(dispensers[static_cast<size_t>(right)].Get(), Vec3{2.25f, 1.2f, 0},
                   ChildCount(percentages) - 1, ChildCount(pits) - 4);
    int station = 0;
    for (const Ref<GameObject>& ref : dispensers) {
        GameObject* d = ref.Get();
        if (!d) continue;
        // Activation precedes the colour step below, because DispenserController fills lv in
        // OnEnable.
        d->SetActive(true);
        auto* dc = d->GetComponent<DispenserController>();
        if (!dc) {
            LogError("MiniGameController: dispenser \"" + d->name() + "\" has no DispenserController");
            continue;
        }
        if (!dc->isSetPosition) {
            PlaceOnStation(d, Vec3{2.35f * static_cast<float>(station) - 2.35f, 1.2f, 0}, station, station);
            // Advances only for dispensers placed here, so the one already placed leaves no gap:
            // with three dispensers the other two get x -2.35 and 0, with labels and pits 0 and 1.
            ++station;
        }
        LogInfo(dc->percentageText ? dc->percentageText->name() : std::string("null"));
        if (LiquidVolume* liquid = dc->lv.Get()) liquid->mainColor = MachineColor();
        // Capacities are whole numbers, so the cast loses nothing: level index 1 shows 8 lbs.
        SetText(dc->percentageText.Get(), std::to_string(static_cast<int>(dc->lbs)) + " lbs");
    }
}

void MiniGameController::PlaceOnStation(GameObject* dispenser, Vec3 localPosition, int labelIndex,
                                        int pitIndex) {
    auto* dc = dispenser ? dispenser->GetComponent<DispenserController>() : nullptr;
    if (!dc) return;
    dispenser->transform()->SetLocalPosition(localPosition);
    dc->isSetPosition = true;
    // Until this is set, FillDispenser ignores every pour step.
    dc->canFill = true;
    GameObject* label = ChildObject(percentages, labelIndex, "station label");
    // A station label holds its weight text as child 1 and its level text as child 2, so the child
    // order matters.
    GameObject* weight = label ? ChildObject(label, 1, "weight text") : nullptr;
    if (label) ShowLevel(label, dc->dispenserIndex);
    Pair(dispenser, weight, ChildObject(pits, pitIndex, "station pit"));
}

void MiniGameController::ShowLevel(GameObject* label, int index) {
    GameObject* level = ChildObject(label, 2, "level text");
    // Levels are stored from 0 but shown from 1, so index 0 reads Lvl 1.
    SetText(level, "Lvl " + std::to_string(index + 1));
}

// Links both ways: the dispenser learns its label and pit, and the pit learns its dispenser.
// Pairing a replacement with the same pit thereby takes it over from the full dispenser.
void MiniGameController::Pair(GameObject* dispenser, GameObject* label, GameObject* pit) {
    auto* dc = dispenser->GetComponent<DispenserController>();
    if (!dc) return;
    dc->percentageText = label;
    dc->pit = pit;
    if (auto* pc = pit ? pit->GetComponent<PitController>() : nullptr) pc->dispenser = dispenser;
}

void MiniGameController::OnDispenserUpgraded() {
    // Stops at the last template: with 10 templates index 9 stays 9. With none, the inner max
    // keeps the index at 0 instead of -1.
    dispenserIndex = std::min(dispenserIndex + 1, std::max(ChildCount(dispensersList) - 1, 0));
    GetPrefs().SetInt(Data::DispenserIndex, dispenserIndex);
    // A build still waiting would otherwise add its copies to the same dispensers list as the new
    // one.
    StopRoutine(createRoutine_);
    createRoutine_ = StartRoutine(CreateDispenser());
}

void MiniGameController::FillingSoapCup() {
    // Once the mini-game has started, an arriving piece only stops the soap stream and no longer
    // raises OnSoapUpdate.
    if (miniGameStarted) {
        GameObject* stream = SoapParticle.Get();
        if (auto* ps = stream ? stream->GetComponent<ParticleSystem>() : nullptr) ps->Stop();
        return;
    }
    PlayEffect(SoapParticle.Get());
    PlayEffect(machineParticle.Get());
    Ref<GameObject> body = ChildObject(cup, 0, "cup body");
    // The cup is told 0.15 s after the effects start. The body is held by Ref because it may be
    // gone by then, and the link ties the call to this object.
    Tweens::DelayedCall(0.15f, [body] {
        if (GameObject* b = body.Get()) OnSoapUpdate.Raise(b);
    }).SetLink(gameObject());
}

// Puts a new dispenser of the same level in the full one's place, then moves the full one to the
// shelf. Once the mini-game has ended, nothing is replaced or shelved.
void MiniGameController::OnDispenserActivated(GameObject* dispenser, int index, Vec3 localPos,
                                              GameObject* pit, GameObject* label) {
    if (isMiniGameEnd || !dispenser) return;
    GameObject* holder = tools.Get();
    if (GameObject* replacement = MakeDispenser(index, holder ? holder->transform() : nullptr)) {
        // The replacement starts 5 units below the old place and rises into it within 0.1 s.
        replacement->transform()->SetLocalPosition(Vec3{localPos.x, localPos.y - 5.f, 0});
        replacement->SetActive(true);
        Ref<MiniGameController> self = this;
        Ref<GameObject> newOne = replacement, labelRef = label, pitRef = pit;
        Tweens::MoveY(replacement->transform(), localPos.y, 0.1f)
            .OnComplete([self, newOne, labelRef, pitRef] {
                MiniGameController* me = self.Get();
                GameObject* d = newOne.Get();
                if (!me || !d) return;
                LogInfo(labelRef ? labelRef->name() : std::string("null"));
                auto* dc = d->GetComponent<DispenserController>();
                if (!dc) return;
                if (LiquidVolume* liquid = dc->lv.Get()) liquid->mainColor = me->MachineColor();
                dc->isSetPosition = true;
                // Filling is allowed only after the rise, and the pit keeps its old dispenser
                // until Pair runs below.
                dc->canFill = true;
                me->Pair(d, labelRef.Get(), pitRef.Get());
            });
    }
    GameObject* shelf = activatedDispenser.Get();
    if (!shelf) {
        LogError("MiniGameController on \"" + name() +
                 "\": no shelf (activatedDispenser) for full dispensers");
        return;
    }
    // Keeping the world position lets the dispenser glide to the shelf from where it stood.
    dispenser->transform()->SetParent(shelf->transform(), true);
    LayOutShelf();
}

// The caller must have checked that the shelf exists. All dispensers are moved on each arrival,
// because a longer row shifts its centre.
void MiniGameController::LayOutShelf() {
    Transform* shelf = activatedDispenser->transform();
    const int n = shelf->childCount();
    // The width of the bottom row, which every row shares, so a partly filled upper row starts at
    // the same left edge.
    const float m = static_cast<float>(std::min(n - 1, kShelfRow - 1));
    const float z = shelf->position().z;
    for (int i = 0; i < n; ++i) {
        int row = (n < kShelfRow + 1 || i < kShelfRow) ? 0 : i / kShelfRow;
        Transform* d = shelf->children()[static_cast<size_t>(i)];
        // Spacing is 1 and the row is centred: three dispensers in one row give m = 2 and x = -1,
        // 0, 1. Row 0 has y 0.25 and row 1 has 0.5.
        Vec3 target{static_cast<float>(i - kShelfRow * row) - m * 0.5f, static_cast<float>(row + 1) * 0.25f,
                    z};
        Tweens::Move(d, target, 0.4f);
        Tweens::Scale(d, 0.85f, 0.4f).SetDelay(0.1f);
    }
}

void MiniGameController::OnMiniGameEnded() {
    GameObject* shelf = activatedDispenser.Get();
    // A player who filled no dispenser still gets one: a full copy of template 0, which rises onto
    // the shelf.
    if (shelf && shelf->transform()->childCount() == 0) {
        if (GameObject* d = MakeDispenser(0, shelf->transform())) {
            d->SetActive(true);
            d->transform()->SetLocalPosition(Vec3{0, -5, 0});
            if (auto* dc = d->GetComponent<DispenserController>()) {
                // Liquid looks the component up itself, so this does not depend on lv having been
                // filled.
                if (LiquidVolume* liquid = dc->Liquid()) {
                    liquid->mainColor = MachineColor();
                    liquid->level = 1;
                }
            }
            Tweens::LocalMoveY(d->transform(), 0, 0.5f);
        }
    } else if (!shelf) {
        LogError("MiniGameController on \"" + name() +
                 "\": no shelf (activatedDispenser); no default dispenser");
    }
    // From here on OnDispenserActivated returns at once, so the shelf keeps its contents while the
    // tools sink and the labels vanish.
    isMiniGameEnd = true;
    if (GameObject* holder = tools.Get()) Tweens::MoveY(holder->transform(), -4, 0.3f);
    if (GameObject* labels = percentages.Get()) labels->SetActive(false);
}

}  // namespace suds
