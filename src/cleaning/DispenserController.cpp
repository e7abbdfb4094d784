// DispenserController: capacity, fill steps, the weight text and the full-dispenser announcement.
#include "cleaning/DispenserController.h"

#include "cleaning/CleaningHelpers.h"
#include "core/AudioCues.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "runner/PlayerController.h"

namespace suds {

void DispenserController::Awake() {
    // Capacity follows from the level and replaces any value set on the field: index 2 gives 3 x 2
    // + 5 = 11 pounds.
    lbs = Capacity(dispenserIndex);
}

void DispenserController::OnEnable() {
    // Caches the liquid before colour events can arrive, as OnLiqColorChanged and PercentageText
    // read lv without looking it up.
    if (GameObject* l = liqued.Get()) lv = l->GetComponent<LiquidVolume>();
    PlayerController::OnSoapUpraded.Add(this, &DispenserController::OnLiqColorChanged);
}

void DispenserController::OnDisable() {
    PlayerController::OnSoapUpraded.Remove(this, &DispenserController::OnLiqColorChanged);
}

// Looks the component up anew on each call and refreshes lv, so a changed liqued is picked up.
LiquidVolume* DispenserController::Liquid() {
    GameObject* l = liqued.Get();
    lv = l ? l->GetComponent<LiquidVolume>() : nullptr;
    if (!lv) LogError("DispenserController on \"" + name() + "\": liqued has no liquid renderer");
    return lv.Get();
}

void DispenserController::OnLiqColorChanged(Color color, int /*index*/) {
    if (LiquidVolume* liquid = lv.Get()) liquid->mainColor = color;
}

// Filling and announcing take separate calls: from level 0.75 with fillSpeed 0.25, one call raises
// the level to 1 and the next announces the dispenser.
void DispenserController::FillDispenser() {
    LiquidVolume* liquid = Liquid();
    if (!liquid || !canFill || isCompleted) return;
    if (liquid->level < 1.f) {
        Ref<LiquidVolume> l = liquid;
        Ref<DispenserController> self = this;
        Tweens::To([l] { return l ? l->level : 0.f; },
                   [l](float v) {
                       if (LiquidVolume* lvl = l.Get()) lvl->level = v;
                   },
                   liquid->level + fillSpeed, 0.05f)
            .SetLink(gameObject())
            .OnComplete([self] {
                if (DispenserController* me = self.Get()) me->PercentageText();
            });
        return;
    }
    // Set before the event is raised, so further steps return early and the dispenser is announced
    // once.
    isCompleted = true;
    AudioCues::Play(AudioCue::DispenserFull);
    OnDispenserActivated.Raise(gameObject(), dispenserIndex, transform()->localPosition(), pit.Get(),
                               percentageText.Get());
}

void DispenserController::PercentageText() {
    GameObject* label = percentageText.Get();
    if (!label) return;
    LogInfo("a");
    LiquidVolume* liquid = lv.Get();
    float level = liquid ? liquid->level : 0.f;
    // With 11 pounds at level 0.5, 5.5 remain. A step may carry the level past 1, and the clamp
    // then shows 0; with no liquid the full capacity is shown.
    float remaining = std::max(lbs - lbs * level, 0.f);
    if (auto* text = label->GetComponent<TextLabel>()) text->text = cleaning::LbsText(remaining);
}

}  // namespace suds
