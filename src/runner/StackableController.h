// StackableController: a stackable target with an optional progress bar and count text.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runner/IStackable.h"

namespace suds {

// Adds up hits until the count reaches its maximum, and on each counted hit bounces the object and
// refreshes the optional bar and text.
class StackableController : public ComponentT<StackableController>, public IStackable {
public:
    bool isSliderActive = false;
    bool isTextActive = false;
    float maxStackCount = 0;
    float currentStackCount = 0;
    Ref<Transform> sliderParent;
    Ref<Transform> textParent;
    Ref<Image> slider;
    Ref<TextLabel> text;
    // Start overwrites this with the object's local scale.
    Vec3 startScale{1, 1, 1};

    void Start() override;
    void Stack(float damageAmount) override;
    // Kills the bar's running tween first, so quick hits don't fight over the fill.
    void SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) override;
    void SetText(float amount) override;
    void Bounce() override;
};

}  // namespace suds
