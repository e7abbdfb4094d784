// Button: a clickable UI element with a click event and state colours.
#pragma once

#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"
#include "engine/util/RunState.h"

namespace suds {

// A click is a press and a release over the button. An inactive, disabled or non-interactable
// button ignores presses; its graphic still covers what lies below it.
class Button : public ComponentT<Button>, public PointerHandler {
public:
    UIEvent<> onClick;
    bool interactable = true;
    // State tints; the front end multiplies the colour of the graphic on the same object by
    // CurrentColor() (see Graphic::DrawColor).
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable and active and enabled.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Color CurrentColor() const;
    // Clicks the button from code (a bot, a keyboard shortcut); does nothing when not interactable.
    void Click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override { pressed_ = false; }

private:
    RunState<bool> pressed_;
};

}  // namespace suds
