// InputField: a one-line text box that takes typed text while it has the focus.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace suds {

class Input;
class TextLabel;

// A press on the field gives it the focus; a press anywhere else, Enter or Escape ends the edit
// (onEndEdit). While focused it takes the frame's typed text and backspaces. The field draws
// nothing itself: it writes what to show into `textLabel` (its text, or the placeholder in
// `placeholderColor` while empty).
class InputField : public ComponentT<InputField>, public PointerHandler {
public:
    enum class ContentType {
        Standard,       // any printable text
        IntegerNumber,  // digits, a minus sign only in front
        DecimalNumber,  // digits, a minus sign only in front, one decimal point
    };

    ContentType contentType = ContentType::Standard;
    std::string placeholder;
    int characterLimit = 0;  // characters (not bytes); 0 means no limit
    bool interactable = true;
    Color textColor = Color::Black();
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1.f};
    Ref<TextLabel> textLabel;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text as given (cut to the character limit) and raises onValueChanged when it changed.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    // What the label shows: the text, or the placeholder while the text is empty.
    const std::string& DisplayText() const { return text_.empty() ? placeholder : text_; }

    bool isFocused() const;
    void Focus();
    // Ends the edit: raises onEndEdit with the text and drops the focus.
    void EndEdit();

    // Appends typed characters that the content type and the limit allow; raises onValueChanged once.
    void Type(const std::string& typed);
    // Removes the last `count` characters.
    void Backspace(int count = 1);
    // The UI system feeds the frame's keyboard state to the focused field.
    void ProcessKeys(const Input& input);

    // Whether `c` may follow `current` in a field of this type.
    static bool Accepts(ContentType type, const std::string& current, char c);

    void OnPointerDown(const PointerEventData& e) override;
    void OnEnable() override { RefreshLabel(); }
    // Keeps the label current when the placeholder or the colours are changed directly.
    void LateUpdate() override { RefreshLabel(); }
    void OnDisable() override;

private:
    void RefreshLabel();
    void Changed();
    std::string text_;
};

}  // namespace suds
