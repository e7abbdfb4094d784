// Button: press state, state colour and the click.
#include "engine/ui/Button.h"

namespace suds {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

Color Button::CurrentColor() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    // Made non-interactable while held: the release must not click.
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace suds
