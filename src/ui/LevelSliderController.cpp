// LevelSliderController: the level numbers beside the bar and its fill from the static progress values.
#include "ui/LevelSliderController.h"

#include <string>

#include "core/Data.h"
#include "engine/ui/TextLabel.h"

namespace suds {

namespace {
void SetLabel(const Ref<GameObject>& obj, int number) {
    if (!obj) return;
    if (auto* label = obj->GetComponent<TextLabel>()) label->text = std::to_string(number);
}
}  // namespace

void LevelSliderController::Awake() {
    Transform* fill = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    slideFiller = fill ? fill->gameObject()->GetComponent<Image>() : nullptr;
    if (!slideFiller)
        LogError("LevelSliderController: '" + name() + "' has no fill image on its first child");
}

void LevelSliderController::OnEnable() {
    int level = Data::GetLevel();
    SetLabel(currentLevelText, level);
    SetLabel(nextLevelText, level + 1);
}

float LevelSliderController::FillFor(float v, float max) {
    if (v == 0) return 0;
    float q = v / max;
    // Written this way round so that a quotient that is not a number (0 / 0 excluded above,
    // v / 0 gives an infinity) also fills the bar.
    return q <= 1 ? q : 1;
}

void LevelSliderController::Update() {
    if (slideFiller) slideFiller->fillAmount = FillFor(value, maxValue);
}

void LevelSliderController::OnDisable() {
    if (value == 0 && slideFiller) slideFiller->fillAmount = 0;
}

}  // namespace suds
