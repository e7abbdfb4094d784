// UI painting: fills cover the right share of an image, pictures stay in their box, text follows its label.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "testkit/SceneFixture.h"

namespace suds::app {
namespace {

// The tests paint one UI element into a flat list of triangle vertices and judge that list by
// area, position, colour and texture coordinates, so no window is needed. Element loads a fresh
// scene and hands back the component, the test sets its fields, and Paint brings the layout up to
// date and returns the vertices. The font and the text cache belong to the fixture while the
// painter is made anew for each Paint, so cached text can outlive a single paint.
class UiPainterTest : public suds::test::SceneFixture {
protected:
    void SetUp() override { ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")); }

    // A 200 x 100 pixel element with its bottom-left corner at (100, 200).
    template <class T>
    T* Element() {
        T* out = nullptr;
        // The builder has to run before LoadScene returns, because out is captured by reference
        // and handed back right after.
        LoadScene("UI", [&](Scene&) {
            GameObject* c = GameObject::Create("Canvas");
            c->AddComponent<Canvas>()->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
            GameObject* o = GameObject::Create("E", c->transform());
            auto* rt = o->AddComponent<RectTransform>();
            rt->AnchorTo({0, 0}, {100, 200});
            // With the pivot in the bottom-left corner the anchored position is that corner, so
            // the box spans x 100 to 300 and y 200 to 300, the limits used by the tests.
            rt->SetPivot({0, 0});
            rt->SetAnchoredPosition({100, 200});
            rt->SetSizeDelta({200, 100});
            out = o->AddComponent<T>();
        });
        return out;
    }
    std::vector<TextVertex> Paint() {
        // The tests step no frame between changing an element and painting it, so the layout is
        // refreshed by hand here.
        engine->ui().RefreshLayout();
        std::vector<TextVertex> v;
        UiPainter(font, cache).Paint(*engine, v);
        return v;
    }
    // Sums half the absolute cross product of two edges of each triangle. The absolute value makes
    // winding irrelevant, overlapping triangles count twice, and an empty list gives 0, as the
    // zero fill expects.
    static float Area(const std::vector<TextVertex>& v) {
        float a = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            Vec3 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
            a += std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
        }
        return a;
    }
    FontAtlas font;
    TextCache cache{font};
};

TEST_F(UiPainterTest, FillsCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        float amount;
        int origin;
        float area;
    };
    // Areas are in square pixels of the full 200 x 100 = 20000: a quarter fill gives 5000, while
    // None ignores its amount of 0.3 and still covers everything.
    const Case cases[] = {
        {Image::FillMethod::None, 0.3f, 0, 20000},       {Image::FillMethod::Horizontal, 0.25f, 0, 5000},
        {Image::FillMethod::Horizontal, 0.5f, 1, 10000}, {Image::FillMethod::Vertical, 0.75f, 0, 15000},
        {Image::FillMethod::Radial360, 0.5f, 0, 10000},  {Image::FillMethod::Radial360, 0.25f, 2, 5000},
        {Image::FillMethod::Radial360, 1.f, 0, 20000},   {Image::FillMethod::Horizontal, 0.f, 0, 0},
    };
    for (const Case& c : cases) {
        Image* img = Element<Image>();
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        img->fillOrigin = c.origin;
        // The tolerance is 1% of the full box, 200 square pixels, whatever the size of the fill.
        EXPECT_NEAR(Area(Paint()), c.area, 20000 * 0.01f) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST_F(UiPainterTest, HorizontalFillGrowsFromItsOrigin) {
    Image* img = Element<Image>();
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    img->fillOrigin = Image::kRight;
    // Half of the 200 pixel width puts the edge of the fill at x = 200, so a fill from the right
    // stays at or above it and one from the left at or below it.
    for (const TextVertex& v : Paint()) EXPECT_GE(v.position.x, 199.9f);
    img->fillOrigin = Image::kLeft;
    for (const TextVertex& v : Paint()) EXPECT_LE(v.position.x, 200.1f);
}

TEST_F(UiPainterTest, EveryKnownPictureIsDrawnInsideItsBox) {
    for (std::string_view id : pictures::All()) {
        Image* img = Element<Image>();
        img->SetPicture(std::string(id));
        img->color = {0.5f, 0.5f, 0.5f, 1};
        std::vector<TextVertex> v = Paint();
        ASSERT_FALSE(v.empty()) << id;
        for (const TextVertex& p : v) {
            EXPECT_TRUE(p.position.x >= 99.5f && p.position.x <= 300.5f && p.position.y >= 199.5f &&
                        p.position.y <= 300.5f)
                << id << " at " << p.position.x << "," << p.position.y;
            EXPECT_EQ(p.uv, font.WhiteUv()) << id << " uses only solid colour";
        }
        // A picture made only of degenerate or tiny triangles would pass the checks above, so it
        // must also cover some area.
        EXPECT_GT(Area(v), 100.f) << id;
    }
}

TEST_F(UiPainterTest, AnUnknownPictureShowsItsName) {
    Image* img = Element<Image>();
    img->pictureId = "banana";
    std::vector<TextVertex> v = Paint();
    int glyphVerts = 0;
    // Solid fills sample the white texel, so a vertex with another texture coordinate belongs to a
    // glyph. Each letter is two triangles, six vertices.
    for (const TextVertex& p : v) glyphVerts += p.uv != font.WhiteUv() ? 1 : 0;
    EXPECT_EQ(glyphVerts, 6 * 6);  // six letters
}

TEST_F(UiPainterTest, LabelTextIsRebuiltOnlyWhenItChanges) {
    TextLabel* label = Element<TextLabel>();
    label->text = "Level 1";
    label->fontSize = 40;
    label->color = Color::Red();
    std::vector<TextVertex> v = Paint();
    EXPECT_EQ(v.size(), 6u * 6u);  // the space draws nothing
    for (const TextVertex& p : v) {
        EXPECT_EQ(p.color, Vec4(1, 0, 0, 1));
        EXPECT_TRUE(p.position.x >= 99.f && p.position.x <= 301.f && p.position.y >= 199.f &&
                    p.position.y <= 301.f);
    }
    // A repaint with nothing changed; with the recoloured paint below that makes three paints for
    // a single rebuild.
    Paint();
    label->color = Color::Blue();  // colour is applied per frame, not baked
    EXPECT_EQ(Paint()[0].color, Vec4(0, 0, 1, 1));
    EXPECT_EQ(cache.rebuilds(), 1);
    label->text = "Level 22";
    // Eight characters less the space leave seven glyphs of six vertices, 42 in all.
    EXPECT_EQ(Paint().size(), 7u * 6u);
    EXPECT_EQ(cache.rebuilds(), 2);
}

}  // namespace
}  // namespace suds::app
