// StackableController: stacking, bar and text.
#include "runner/StackableController.h"

#include "core/NumberText.h"
#include "core/WombixExtensions.h"
#include "engine/tween/Tweens.h"

namespace suds {

void StackableController::Start() {
    startScale = transform()->localScale();
    if (Transform* p = sliderParent.Get(); p && !isSliderActive) p->gameObject()->SetActive(false);
    if (Transform* p = textParent.Get(); p && !isTextActive) p->gameObject()->SetActive(false);
}

void StackableController::Stack(float damageAmount) {
    if (currentStackCount >= maxStackCount) return;
    currentStackCount += damageAmount;
    Bounce();
    SetSlider(maxStackCount > 0 ? currentStackCount / maxStackCount : 1.f, 0.25f, true);
    SetText(currentStackCount);
}

void StackableController::Bounce() {
    WombixExtensions::WX_Bounce(transform(), startScale, 0.2f, 1.1f);
}

void StackableController::SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) {
    Image* bar = slider.Get();
    if (!isSliderActive || !bar) return;
    Tweens::Kill(bar);
    // The bar is the tween's target: a destroyed bar ends it quietly, so the functions hold the plain
    // pointer (and a hit costs no allocation).
    Tweens::To([bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, fillAmount,
               duration)
        .SetTarget(static_cast<const Object*>(bar))
        .OnComplete([bar, shouldDeactiveWhenFull] {
            if (!shouldDeactiveWhenFull || bar->fillAmount != 1.f) return;
            if (Transform* p = bar->transform()->parent()) p->gameObject()->SetActive(false);
        });
}

void StackableController::SetText(float amount) {
    if (!isTextActive) return;
    if (TextLabel* t = text.Get()) t->text = NumberText::Format(amount);
}

}  // namespace suds
