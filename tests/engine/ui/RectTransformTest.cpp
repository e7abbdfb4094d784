// Canvas scaling and RectTransform anchoring, sizing, re-layout and copies.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "UIFixture.h"

using namespace suds;

namespace {

// Checks where canvas elements land on screen by comparing computed rectangles and Transform
// positions with hand-worked numbers. The cases run from the canvas scale factor through a lone
// element's anchors, pivot and size to parents, screen changes, Transform writes and instantiated
// copies. Layout inputs are in canvas units and the expected rectangles in screen pixels, measured
// from the bottom left with y up. Apart from the tests that resize the screen, the numbers assume
// 540 × 960 pixels showing a 1080 × 1920 canvas, so one unit is half a pixel.
class RectTransformTest : public test::UIFixture {};

void ExpectRect(const Rect& want, const Rect& got) {
    EXPECT_NEAR(want.x, got.x, 1e-3f);
    EXPECT_NEAR(want.y, got.y, 1e-3f);
    EXPECT_NEAR(want.width, got.width, 1e-3f);
    EXPECT_NEAR(want.height, got.height, 1e-3f);
}

// Against the 1080 × 1920 reference, a square 1080 screen gives 1 by width and 0.5625 by height. A
// match of 0.5 expects 0.75, the geometric mean of the two; a plain average would give 0.78125.
TEST_F(RectTransformTest, ScaleFactorFollowsScreenAndMatch) {
    struct Case {
        int w, h;
        Canvas::ScaleMode mode;
        float match;
        float want;
    } cases[] = {
        {540, 960, Canvas::ScaleMode::ScaleWithScreenSize, 0.f, 0.5f},
        {1080, 1080, Canvas::ScaleMode::ScaleWithScreenSize, 0.f, 1.f},
        {1080, 1080, Canvas::ScaleMode::ScaleWithScreenSize, 1.f, 0.5625f},
        {1080, 1080, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 0.75f},
        {1080, 1080, Canvas::ScaleMode::ConstantPixelSize, 0.f, 2.f},
        // Expand: the whole reference on screen whatever the shape (landscape, 9:21, 4:3 portrait).
        {960, 540, Canvas::ScaleMode::Expand, 0.f, 540.f / 1920.f},
        {1080, 2520, Canvas::ScaleMode::Expand, 1.f, 1.f},
        {1536, 2048, Canvas::ScaleMode::Expand, 0.f, 2048.f / 1920.f},
    };
    for (const Case& c : cases) {
        engine->screen.SetSize(c.w, c.h);
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        // Set for every case, so the modes that scale with the screen also prove that they ignore
        // it.
        canvas->constantScaleFactor = 2.f;
        EXPECT_NEAR(canvas->scaleFactor(), c.want, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    // The last case left the canvas in Expand. Match is still 0, so the zero reference width is
    // the side that counts here.
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {0, 1920};  // a broken reference must not divide by zero
    EXPECT_EQ(canvas->scaleFactor(), 1.f);
}

TEST_F(RectTransformTest, ScreenRectFromAnchorsPivotAndSize) {
    struct Case {
        const char* what;
        // The size is a sizeDelta, added to the span between the anchors. In "offset stretch" the
        // width is 1080 - 80 = 1000 units and the pivot sits at 540 + 40 = 580, so the left edge
        // is at 80 units, or 40 pixels.
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect want;
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {485, 925, 50, 25}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {0, 860, 540, 100}},
        {"pivot top left at centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}, {270, 430, 50, 50}},
        {"offset stretch", {0, 0}, {1, 0}, {.5f, 0}, {40, 30}, {-80, 60}, {40, 15, 500, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = MakeRect(c.what, {0, 0}, c.size);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.pos);
        ExpectRect(c.want, rt->ScreenRect());
        // The Transform carries the same placement: its world position is the pivot in pixels.
        Rect r = rt->ScreenRect();
        Vec3 p = rt->transform()->position();
        EXPECT_NEAR(p.x, r.x + c.pivot.x * r.width, 1e-3f);
        EXPECT_NEAR(p.y, r.y + c.pivot.y * r.height, 1e-3f);
        // Reading the offset back must return canvas units, even though the Transform holds
        // pixels.
        EXPECT_TRUE(math::Approximately(rt->anchoredPosition(), c.pos));
    }
}

TEST_F(RectTransformTest, ChildrenFollowParentSizeAndScale) {
    auto* panel = MakeRect("Panel", {100, 0}, {400, 400});
    auto* child = MakeRect("Child", {0, 0}, {0, 0}, panel->transform());
    child->StretchToParent(20, 40, 60, 80);  // left, bottom, right, top
    ExpectRect({230, 400, 160, 140}, child->ScreenRect());

    panel->SetSizeDelta({800, 400});  // the stretched child widens at once
    ExpectRect({130, 400, 360, 140}, child->ScreenRect());

    // The panel's pivot is at unit (640, 960). The child's left edge, 380 units to its left, moves
    // to 190 away: 450 units, or 225 pixels.
    panel->SetLocalScale({0.5f, 0.5f, 1});  // a punch or scale tween shrinks the children around the pivot
    ExpectRect({225, 440, 180, 70}, child->ScreenRect());

    // The anchors span the panel's unscaled 800 units, so a width of 100 needs a sizeDelta of 100
    // - 800 = -700.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(child->size().x, 100, 1e-4f);
    EXPECT_NEAR(child->sizeDelta().x, -700, 1e-4f);
}

TEST_F(RectTransformTest, AnchoredElementsKeepTheirCornerWhenTheScreenChanges) {
    auto* badge = MakeRect("Badge", {0, 0}, {100, 50});
    badge->AnchorTo({1, 1}, {-10, -20});
    engine->screen.SetSize(1080, 1080);  // scale factor 1, canvas 1080 × 1080: a shorter parent
    // The pivot is the badge's top right corner, at (1080 - 10, 1080 - 20) = (1070, 1060); taking
    // off 100 × 50 gives the rectangle's origin.
    ExpectRect({970, 1010, 100, 50}, badge->ScreenRect());
    Frames(1);
    Vec3 p = badge->transform()->position();
    EXPECT_NEAR(p.x, 1070, 1e-3f);
    EXPECT_NEAR(p.y, 1060, 1e-3f);
    EXPECT_TRUE(math::Approximately(badge->anchoredPosition(), Vec2(-10, -20)));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElement) {
    auto* img = MakeRect("Img", {0, 0}, {40, 40});
    img->transform()->SetPosition({100, 100, 0});  // what a position tween does
    ExpectRect({90, 90, 20, 20}, img->ScreenRect());
    // Pixel (100, 100) is unit (200, 200), measured from the centre anchor at (540, 960).
    EXPECT_TRUE(math::Approximately(img->anchoredPosition(), Vec2(-340, -760)));
    // Later layouts must keep the written position instead of restoring the old offset.
    Frames(2);
    ExpectRect({90, 90, 20, 20}, img->ScreenRect());
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPosition) {
    auto* panel = MakeRect("Panel", {200, 200}, {400, 400});
    auto* img = MakeRect("Img", {0, 0}, {40, 40});
    img->transform()->SetPosition({100, 100, 0});
    img->transform()->SetParent(panel->transform());  // world position stays
    // The layout run must work from an offset relative to the new parent; reusing the old one
    // would make the image jump.
    Frames(1);
    ExpectRect({90, 90, 20, 20}, img->ScreenRect());
}

TEST_F(RectTransformTest, CopiesKeepTheTemplatesAnchoringUnderANewParent) {
    auto* holder = GameObject::Create("Templates", canvas->transform());
    // The template sits under an inactive holder with no RectTransform, so the copy's place has to
    // come from its anchors, pivot and offset.
    holder->SetActive(false);
    auto* tmpl = MakeRect("Row", {0, 0}, {100, 100}, holder->transform());
    tmpl->AnchorTo({0, 1}, {10, -10});
    auto* inner = MakeRect("Label", {0, 0}, {0, 0}, tmpl->transform());
    inner->StretchToParent();

    auto* content = MakeRect("Content", {0, 0}, {400, 400});
    GameObject* copy = Instantiate(tmpl->gameObject(), content->transform());
    auto* rt = copy->GetComponent<RectTransform>();
    ExpectRect({175, 525, 50, 50}, rt->ScreenRect());  // content's top left (170, 580) + (5, -5)
    ExpectRect({175, 525, 50, 50},
               copy->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->ScreenRect());

    // An explicit world position overrides the template's (10, -10) offset, which would have put
    // the pivot at pixel (175, 575).
    GameObject* placed =
        Instantiate(tmpl->gameObject(), Vec3(300, 300, 0), Quat(1, 0, 0, 0), content->transform());
    Frames(1);
    Rect r = placed->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 300, 1e-3f);  // pivot top left placed explicitly
    EXPECT_NEAR(r.y + r.height, 300, 1e-3f);
}

}  // namespace
