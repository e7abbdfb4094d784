// InputField: content filtering, typing, focus and the label it writes.
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace suds {

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    // Bytes from 0xF8 up fail this test and reach the next one, which answers 1 for them because
    // they are not below 0xF0.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Byte offset after the first `chars` characters of `s`.
size_t PrefixBytes(const std::string& s, int chars) {
    size_t i = 0;
    for (int n = 0; n < chars && i < s.size(); ++n) i += SequenceLength(static_cast<unsigned char>(s[i]));
    // A sequence cut short at the end of the string can carry the offset past it, so it is brought
    // back to the size.
    return std::min(i, s.size());
}

UISystem* Ui() {
    Engine* e = Engine::TryGet();
    return e ? &e->ui() : nullptr;
}

}  // namespace

bool InputField::Accepts(ContentType type, const std::string& current, char c) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;  // one line: no newlines, tabs or control codes
    if (type == ContentType::Standard) return true;
    if (c >= '0' && c <= '9') return true;
    if (c == '-') return current.empty();
    // "12" may take a point, "12.5" may not take a second, and an integer field takes none.
    if (c == '.') return type == ContentType::DecimalNumber && current.find('.') == std::string::npos;
    return false;
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    // Only the limit applies here. The content type is not checked, so code can put letters into a
    // number field.
    text_ = characterLimit > 0 ? t.substr(0, PrefixBytes(t, characterLimit)) : t;
    RefreshLabel();
}

void InputField::SetText(const std::string& t) {
    std::string before = text_;
    SetTextWithoutNotify(t);
    if (text_ != before) Changed();
}

void InputField::Type(const std::string& typed) {
    std::string before = text_;
    for (size_t i = 0; i < typed.size();) {
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        // Counted again for each character, since the text grows in this loop: with a limit of 5
        // and "abc" held, typing "xyz" leaves "abcxy".
        if (characterLimit > 0 && TextLabel::CharacterCount(text_) >= characterLimit) break;
        if (len == 1) {
            if (Accepts(contentType, text_, typed[i])) text_ += typed[i];
        } else if (contentType == ContentType::Standard) {
            text_.append(typed, i, len);
        }
        // A refused sequence is stepped over whole, so its later bytes are not taken for
        // characters of their own.
        i += len;
    }
    if (text_ != before) Changed();
}

void InputField::Backspace(int count) {
    if (count <= 0 || text_.empty()) return;
    // Counts characters and then converts to bytes: "héy" is 4 bytes, and removing one character
    // keeps 2 characters, or 3 bytes. A count beyond the length empties the text.
    int keep = std::max(0, TextLabel::CharacterCount(text_) - count);
    text_.resize(PrefixBytes(text_, keep));
    Changed();
}

void InputField::ProcessKeys(const Input& input) {
    // Text goes in before backspaces and the edit ends last, so onEndEdit reports the text with
    // this frame's keys applied.
    if (!input.textTyped.empty()) Type(input.textTyped);
    if (input.backspaces > 0) Backspace(input.backspaces);
    if (input.enterPressed || input.escapePressed) EndEdit();
}

bool InputField::isFocused() const {
    UISystem* ui = Ui();
    return ui && ui->focusedField() == this;
}

void InputField::Focus() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (UISystem* ui = Ui()) ui->SetFocus(this);
}

void InputField::EndEdit() {
    // The focus test matters because OnDisable calls this for unfocused fields too; without it,
    // disabling one field would end the edit in another.
    if (UISystem* ui = Ui(); ui && ui->focusedField() == this) ui->SetFocus(nullptr);  // raises onEndEdit
}

void InputField::OnPointerDown(const PointerEventData&) {
    Focus();
}

void InputField::OnDisable() {
    EndEdit();
}

void InputField::Changed() {
    // The label is written before the listeners run, so they find it showing the new text.
    RefreshLabel();
    onValueChanged.Invoke(text_);
}

void InputField::RefreshLabel() {
    TextLabel* label = textLabel.Get();
    if (!label) return;
    const std::string& shown = DisplayText();
    if (label->text != shown) label->text = shown;
    label->color = text_.empty() ? placeholderColor : textColor;
}

}  // namespace suds
