// IStackable: a target that fills up as throwables hit it.
#pragma once

namespace suds {

class IStackable {
public:
    virtual ~IStackable() = default;
    virtual void Stack(float damageAmount) = 0;
    virtual void SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) = 0;
    virtual void SetText(float amount) = 0;
    virtual void Bounce() = 0;
};

}  // namespace suds
