// Glyph atlas and text layout: alignment in the box, wrapping, fitting, UTF-8 and a missing font.
#include <gtest/gtest.h>

#include "app/desktop/FontAtlas.h"
#include "testkit/SceneFixture.h"

namespace suds::app {
namespace {

// Checks glyph layout by loading a real font into the fixture's atlas for each test and measuring
// the quads that come back. Layout turns a string, a size and a TextBox into a TextMesh, and the
// tests compare the mesh's reported size with the extent of its quads. Tolerances are loose where
// letter shapes matter, because the ink of a glyph rarely fills its advance width or line height.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAtlasTest : public suds::test::SceneFixture {
protected:
    void SetUp() override { ASSERT_TRUE(font.Load(kFont)); }
    // An empty mesh leaves the 1e9 start value in place, so the result means something only with
    // at least one quad.
    static Vec2 Lo(const TextMesh& m) {
        Vec2 lo(1e9f);
        for (auto& q : m.quads) lo = glm::min(lo, q.min);
        return lo;
    }
    static Vec2 Hi(const TextMesh& m) {
        Vec2 hi(-1e9f);
        for (auto& q : m.quads) hi = glm::max(hi, q.max);
        return hi;
    }
    FontAtlas font;
};

TEST_F(FontAtlasTest, AlignsTextInsideTheBox) {
    struct Case {
        int h, v;
    };
    for (Case c : {Case{-1, 1}, Case{0, 0}, Case{1, -1}}) {
        TextBox box{400, 200, c.h, c.v, false};
        TextMesh m = font.Layout("Hello", 40, box);
        ASSERT_EQ(m.quads.size(), 5u);
        Vec2 lo = Lo(m), hi = Hi(m);
        float centreX = (lo.x + hi.x) * 0.5f, centreY = (lo.y + hi.y) * 0.5f;
        // Box coordinates start at the lower left with y up: at v = 1 a text 46 high is centred at
        // 200 - 23 = 177, at v = -1 at 23.
        float wantX = c.h < 0 ? m.size.x * 0.5f : c.h > 0 ? 400 - m.size.x * 0.5f : 200;
        float wantY = c.v > 0 ? 200 - m.size.y * 0.5f : c.v < 0 ? m.size.y * 0.5f : 100;
        EXPECT_NEAR(centreX, wantX, 6.f) << c.h << "," << c.v;
        EXPECT_NEAR(centreY, wantY, 10.f) << c.h << "," << c.v;
        EXPECT_GE(lo.x, -2.f);
        EXPECT_LE(hi.x, 402.f);
    }
}

TEST_F(FontAtlasTest, WrapsAtSpacesAndKeepsLongWordsWhole) {
    TextBox box{100, 0, -1, 1, true};
    TextMesh m = font.Layout("one two three", 40, box);
    EXPECT_EQ(m.quads.size(), 11u);  // spaces draw nothing
    EXPECT_NEAR(m.size.y, font.LineHeight(40) * 3, 1.f);
    EXPECT_LE(Hi(m).x, 112.f);
    TextMesh longWord = font.Layout("unbreakable", 40, box);
    EXPECT_NEAR(longWord.size.y, font.LineHeight(40), 1.f);  // still one line, wider than the box
    EXPECT_GT(Hi(longWord).x, 150.f);
    TextMesh newline = font.Layout("a\nb", 40, TextBox{});
    EXPECT_GT(newline.size.y, font.LineHeight(40) * 1.5f);
}

TEST_F(FontAtlasTest, FitSizeIsTheLargestThatFits) {
    TextBox box{200, 60, 0, 0, false};
    float size = font.FitSize("Level 100", 8, 200, box);
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 200);
    EXPECT_LE(font.MeasureWidth("Level 100", size), 200.5f);
    // A size 5% larger reaches the width limit, so the result lies within about 5% of the largest
    // that fits.
    EXPECT_GT(font.MeasureWidth("Level 100", size * 1.05f), 200.f - 1e-3f);
    EXPECT_FLOAT_EQ(font.FitSize("a", 8, 30, box), 30);  // room to spare: the maximum
}

TEST_F(FontAtlasTest, DecodesUtf8AndFallsBackForUnknownCharacters) {
    std::string s = "\xC3\xA9\xE2\x80\x94\xC3";  // é, em dash, a cut-off sequence
    // i moves past each sequence: to 2, to 5, then to 6. The lone lead byte must be consumed too,
    // or a loop over the string would never end.
    size_t i = 0;
    EXPECT_EQ(NextCodepoint(s, i), 0xE9u);
    EXPECT_EQ(NextCodepoint(s, i), 0x2014u);
    EXPECT_EQ(NextCodepoint(s, i), 0xFFFDu);
    EXPECT_EQ(i, s.size());
    // A character outside the atlas still takes a place (drawn as '?').
    EXPECT_EQ(font.Layout("\xE4\xB8\xAD", 30, TextBox{}).quads.size(), 1u);
    EXPECT_EQ(font.Layout("\xC3\xA9", 30, TextBox{}).quads.size(), 1u);
}

TEST_F(FontAtlasTest, AMissingFontIsLoggedAndLaysOutNothing) {
    FontAtlas none;
    EXPECT_FALSE(none.Load("/nonexistent/font.ttf"));
    EXPECT_TRUE(Logged("Font file not found: /nonexistent/font.ttf"));
    EXPECT_TRUE(none.Layout("abc", 20, TextBox{}).quads.empty());
}

TEST_F(FontAtlasTest, TheWhiteTexelIsSolid) {
    Vec2 uv = font.WhiteUv();
    // Truncation picks the texel that contains the coordinate: 1.5 / 512 in an atlas 512 wide
    // gives x = 1.
    int x = static_cast<int>(uv.x * static_cast<float>(font.width()));
    int y = static_cast<int>(uv.y * static_cast<float>(font.height()));
    EXPECT_EQ(font.pixels()[static_cast<size_t>(y * font.width() + x)], 255);
}

}  // namespace
}  // namespace suds::app
