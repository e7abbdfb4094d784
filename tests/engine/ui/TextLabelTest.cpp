// Text labels: layout estimate, alignment, wrapping, auto-sizing and the change counter.
#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "UIFixture.h"

using namespace suds;

namespace {

class TextLabelTest : public test::UIFixture {
protected:
    TextLabel* MakeLabel(Vec2 size) {
        auto* l = MakeRect("Label", {0, 0}, size)->gameObject()->AddComponent<TextLabel>();
        return l;
    }
};

// The line's x and y are its lower left corner, measured from the lower left of the box. Centred
// gives (100 - 22) / 2 = 39 and (50 - 12) / 2 = 19; right and top give 78 and 38.
TEST_F(TextLabelTest, AlignmentPlacesTheLineInTheBox) {
    struct Case {
        TextAlignment alignment;
        float x, y;
    } cases[] = {
        {TextAlignment::TopLeft, 0, 38},     {TextAlignment::Top, 39, 38},
        {TextAlignment::TopRight, 78, 38},   {TextAlignment::Left, 0, 19},
        {TextAlignment::Center, 39, 19},     {TextAlignment::Right, 78, 19},
        {TextAlignment::BottomLeft, 0, 0},   {TextAlignment::Bottom, 39, 0},
        {TextAlignment::BottomRight, 78, 0},
    };
    for (const Case& c : cases) {
        // "abcd" at size 10: 4 × 5.5 = 22 wide, 12 high, in a 100 × 50 box.
        TextLayout l = TextLabel::LayoutAt("abcd", 10, {100, 50}, c.alignment, true);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].x, c.x, 1e-4f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(l.lines[0].y, c.y, 1e-4f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(l.lines[0].width, 22, 1e-4f);
    }
}

TEST_F(TextLabelTest, WrapsAtSpacesAndBreaksOnlyWordsThatCannotFit) {
    // Size 10 in a 40-unit box: 7 characters a line.
    TextLayout l = TextLabel::LayoutAt("aaa bbb ccc\nd", 10, {40, 100}, TextAlignment::TopLeft, true);
    ASSERT_EQ(l.lines.size(), 3u);
    // Seven characters take 38.5 units; adding " ccc" would need 60.5. The space at the break
    // belongs to neither line.
    EXPECT_EQ(l.lines[0].text, "aaa bbb");
    EXPECT_EQ(l.lines[1].text, "ccc");
    EXPECT_EQ(l.lines[2].text, "d");
    EXPECT_TRUE(l.fits);

    TextLayout broken = TextLabel::LayoutAt("abcdefghij", 10, {40, 100}, TextAlignment::TopLeft, true);
    ASSERT_EQ(broken.lines.size(), 2u);
    EXPECT_EQ(broken.lines[0].text, "abcdefg");
    // Two lines are only 24 high in a box of 100, so the false result comes from the broken word
    // alone.
    EXPECT_FALSE(broken.fits);  // a broken word counts as not fitting, so auto-size prefers a smaller font

    TextLayout tall = TextLabel::LayoutAt("a\nb\nc", 10, {40, 30}, TextAlignment::TopLeft, true);
    // Three lines of 12 need 36 units, more than the 30 available, although each line is narrow
    // enough.
    EXPECT_FALSE(tall.fits);
}

TEST_F(TextLabelTest, AutoSizePicksTheLargestSizeThatFits) {
    TextLabel* label = MakeLabel({400, 100});  // canvas units
    label->autoSize = true;
    label->fontSizeMin = 10;
    label->fontSizeMax = 80;
    label->text = "Go";
    EXPECT_EQ(label->Layout().fontSize, 80);

    label->text = "Upgrade your knives to cut soap faster";
    const TextLayout& l = label->Layout();
    EXPECT_LT(l.fontSize, 80);
    EXPECT_GE(l.fontSize, 10);
    EXPECT_TRUE(l.fits);
    // Half a unit more must fail, or the search stopped too early. The best wrap has 19 and 18
    // characters: at size 38 the longer line is 397.1 wide, at 38.5 it is 402.3 and no longer fits
    // in 400.
    EXPECT_FALSE(
        TextLabel::LayoutAt(label->text, l.fontSize + 0.5f, {400, 100}, label->alignment, true).fits);

    // At size 10 a line holds 72 characters, so the text makes 7 lines, 84 high, and the height
    // would fit. It still counts as overflowing because the single word has to be broken.
    label->text = std::string(500, 'x');  // cannot fit: the minimum size, reported as overflowing
    EXPECT_EQ(label->Layout().fontSize, 10);
    EXPECT_FALSE(label->Layout().fits);
}

// The version is read again after each change, so every step is compared with the state just
// before it. Assigning an equal string must not count as a change.
TEST_F(TextLabelTest, VersionChangesWithTextAndLayoutOnly) {
    TextLabel* label = MakeLabel({400, 100});
    label->text = "Level 1";
    uint64_t v = label->version();
    EXPECT_EQ(label->version(), v);  // asking again changes nothing
    label->text = "Level 1";
    EXPECT_EQ(label->version(), v);
    label->color = Color::Red();
    EXPECT_EQ(label->version(), v);

    label->text = "Level 2";
    EXPECT_GT(label->version(), v);
    v = label->version();
    label->fontSize = 20;
    EXPECT_GT(label->version(), v);
    v = label->version();
    label->rectTransform()->SetSizeDelta({300, 100});  // the rectangle is part of the layout
    EXPECT_GT(label->version(), v);
    v = label->version();
    label->alignment = TextAlignment::TopLeft;
    EXPECT_GT(label->version(), v);
}

TEST_F(TextLabelTest, WorldLabelsUseTheirOwnRectangle) {
    // The object has no canvas above it and no RectTransform, which is what makes the label a
    // world label.
    auto* obj = GameObject::Create("Sign");
    auto* label = obj->AddComponent<TextLabel>();
    label->rectSize = {2, 0.5f};
    label->fontSize = 0.3f;
    label->text = "+10";
    EXPECT_FALSE(label->IsScreenSpace());
    EXPECT_TRUE(math::Approximately(label->RectSize(), Vec2(2, 0.5f)));
    EXPECT_TRUE(label->Layout().fits);
    int seen = 0;
    // Adding up the matches, instead of setting a flag, also catches a label that is visited
    // twice.
    ui().ForEachWorldLabel([&](TextLabel& l) { seen += &l == label; });
    EXPECT_EQ(seen, 1);
}

}  // namespace
