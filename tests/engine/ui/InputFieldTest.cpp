// Input fields: content filtering, focus, typing from the keyboard state and the label they write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "UIFixture.h"

using namespace suds;

namespace {

// Drives input fields in two ways: directly through the field's own Type and SetText, or as a
// player would, with a tap for focus and then a frame of keyboard state. Listeners added in
// MakeField append to two shared lists, changes and ends, so tests can check the order and number
// of notifications across several fields. The lists are not cleared between steps, so expected
// values include what came before.
class InputFieldTest : public test::UIFixture {
protected:
    InputField* MakeField(Vec2 pos, InputField::ContentType type = InputField::ContentType::Standard) {
        Image* img = MakeImage("Field", pos, {400, 100});
        auto* f = img->gameObject()->AddComponent<InputField>();
        f->contentType = type;
        f->textLabel =
            MakeRect("Text", {0, 0}, {400, 100}, img->transform())->gameObject()->AddComponent<TextLabel>();
        f->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        f->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        return f;
    }
    // Sets all three keyboard values before the frame, so backspaces or an enter from an earlier
    // call cannot carry over.
    void Type(const std::string& text, int backspaces = 0, bool enter = false) {
        engine->input.textTyped = text;
        engine->input.backspaces = backspaces;
        engine->input.enterPressed = enter;
        Frames(1);
    }
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, ContentTypeFiltersTypedCharacters) {
    using CT = InputField::ContentType;
    // A limit of 0 means no limit. Rejected characters are dropped one by one and the rest is
    // kept: "-1-2" loses its second minus and becomes "-12".
    struct Case {
        CT type;
        std::string typed;
        int limit;
        std::string want;
    } cases[] = {
        {CT::IntegerNumber, "12a3", 0, "123"},
        {CT::IntegerNumber, "-1-2", 0, "-12"},
        {CT::IntegerNumber, "4.5", 0, "45"},
        {CT::DecimalNumber, "-3.1.4", 0, "-3.14"},
        {CT::DecimalNumber, "1,5e2", 0, "152"},
        {CT::DecimalNumber, ".5-", 0, ".5"},
        {CT::Standard, "h\xC3\xA9llo\n\t!", 0, "h\xC3\xA9llo!"},
        {CT::Standard, "\xC3\xA9t\xC3\xA9s", 3, "\xC3\xA9t\xC3\xA9"},  // the limit counts characters
        {CT::IntegerNumber, "12345", 3, "123"},
    };
    for (const Case& c : cases) {
        InputField* f = MakeField({0, 0}, c.type);
        f->characterLimit = c.limit;
        // Calls the field directly, so no focus is needed here.
        f->Type(c.typed);
        EXPECT_EQ(f->text(), c.want) << c.typed;
        DestroyImmediate(f->gameObject());
    }
    // The minus sign is allowed only in front of what is already there.
    EXPECT_TRUE(InputField::Accepts(CT::DecimalNumber, "", '-'));
    EXPECT_FALSE(InputField::Accepts(CT::DecimalNumber, "2", '-'));
}

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldUntilTheEditEnds) {
    InputField* f = MakeField({0, 200}, InputField::ContentType::IntegerNumber);
    Type("7");  // not focused yet
    EXPECT_EQ(f->text(), "");

    Tap(Px({0, 200}));
    EXPECT_TRUE(f->isFocused());
    Type("12x");
    Type("3", 2);  // typed first, then the backspaces of the frame
    EXPECT_EQ(f->text(), "1");
    // The x is filtered out before the first notification. In the second frame "12" grows to
    // "123", then both backspaces are reported as one change to "1".
    EXPECT_EQ((std::vector<std::string>{"12", "123", "1"}), changes);
    Type("", 0, true);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ((std::vector<std::string>{"1"}), ends);
    Type("9");
    EXPECT_EQ(f->text(), "1");

    // A press elsewhere also ends the edit, once.
    Tap(Px({0, 200}));
    Tap(Px({0, -600}));
    EXPECT_FALSE(f->isFocused());
    // The second edit changed nothing, yet its end is still reported with the current text.
    EXPECT_EQ((std::vector<std::string>{"1", "1"}), ends);
}

TEST_F(InputFieldTest, PressOnAnotherFieldMovesTheFocus) {
    InputField* a = MakeField({0, 200});
    InputField* b = MakeField({0, -200});
    Tap(Px({0, 200}));
    Type("a");
    Tap(Px({0, -200}));
    Type("b");
    EXPECT_EQ(a->text(), "a");
    EXPECT_EQ(b->text(), "b");
    EXPECT_TRUE(b->isFocused());
    // The press on b ends the edit of a, and b's own edit is still open.
    EXPECT_EQ((std::vector<std::string>{"a"}), ends);
    b->gameObject()->SetActive(false);  // a hidden field ends its edit rather than losing it
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ends);
    EXPECT_EQ(ui().focusedField(), nullptr);
}

TEST_F(InputFieldTest, LabelShowsPlaceholderWhileEmpty) {
    InputField* f = MakeField({0, 0});
    f->placeholder = "0 or 1";
    // The placeholder is a plain field, so the label picks it up in a frame; SetText below updates
    // the label at once.
    Frames(1);
    TextLabel* label = f->textLabel.Get();
    EXPECT_EQ(label->text, "0 or 1");
    EXPECT_EQ(label->color, f->placeholderColor);
    f->SetText("h\xC3\xA9");
    EXPECT_EQ(label->text, "h\xC3\xA9");
    EXPECT_EQ(label->color, f->textColor);
    f->Backspace();  // removes the whole two-byte character
    EXPECT_EQ(f->text(), "h");
    f->SetTextWithoutNotify("");
    EXPECT_EQ(label->text, "0 or 1");
    // The silent clear brought the placeholder back but added no entry.
    EXPECT_EQ((std::vector<std::string>{"h\xC3\xA9", "h"}), changes);
}

}  // namespace
