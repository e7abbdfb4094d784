// World label placement: onto the screen, off each other, nearer labels first.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/WorldLabelLayout.h"

using namespace suds;

namespace {

const Rect kScreen{0, 0, 540, 960};
constexpr float kMargin = 5;

Rect Shifted(const LabelBox& b, Vec2 d) {
    return {b.rect.x + d.x, b.rect.y + d.y, b.rect.width, b.rect.height};
}

bool Inside(const Rect& r, const Rect& room) {
    return r.x >= room.x - 1e-3f && r.y >= room.y - 1e-3f && r.x + r.width <= room.x + room.width + 1e-3f &&
           r.y + r.height <= room.y + room.height + 1e-3f;
}

TEST(WorldLabelLayoutTest, LabelsCutByAnEdgeComeBackOnScreen) {
    struct Case {
        const char* what;
        Rect rect;
        Vec2 want;
    } cases[] = {
        {"off the left edge", {-40, 300, 120, 40}, {45, 0}},
        {"off the right edge", {480, 300, 120, 40}, {-65, 0}},
        {"off the top", {200, 940, 120, 40}, {0, -25}},
        {"off the bottom left corner", {-10, -20, 120, 40}, {15, 25}},
        {"wholly on screen", {200, 300, 120, 40}, {0, 0}},
        {"wholly off screen: something the camera does not show", {-400, 300, 120, 40}, {0, 0}},
    };
    for (const Case& c : cases) {
        LabelBox box{c.rect, 5};
        std::vector<Vec2> got = PlaceWorldLabels({&box, 1}, kScreen, kMargin);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].x, c.want.x, 1e-3f) << c.what;
        EXPECT_NEAR(got[0].y, c.want.y, 1e-3f) << c.what;
    }
}

TEST(WorldLabelLayoutTest, TheFartherOfTwoOverlappingLabelsMovesOffTheNearer) {
    // The cup's weight (near) lies on the shelf's level label (far), as on a crowded machine.
    std::vector<LabelBox> boxes{{{100, 500, 160, 50}, 12}, {{120, 520, 160, 50}, 6}};
    std::vector<Vec2> got = PlaceWorldLabels(boxes, kScreen, kMargin);
    EXPECT_EQ(got[1], Vec2(0)) << "the nearer label keeps its place";
    EXPECT_NE(got[0], Vec2(0));
    EXPECT_FALSE(RectsOverlap(Shifted(boxes[0], got[0]), Shifted(boxes[1], got[1])));
    EXPECT_NEAR(got[0].x, 0, 1e-3f) << "it moves the short way, vertically";
    EXPECT_NEAR(got[0].y, -30, 1e-3f);
}

TEST(WorldLabelLayoutTest, APileAtTheTopEdgeEndsApartAndOnScreen) {
    // Three labels on one spot at the top of the screen: none may be pushed off it to make room.
    std::vector<LabelBox> boxes{{{200, 900, 140, 40}, 3}, {{205, 905, 140, 40}, 4}, {{210, 910, 140, 40}, 5}};
    std::vector<Vec2> got = PlaceWorldLabels(boxes, kScreen, kMargin);
    const Rect room{kMargin, kMargin, kScreen.width - 2 * kMargin, kScreen.height - 2 * kMargin};
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(Inside(Shifted(boxes[i], got[i]), room)) << i;
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(RectsOverlap(Shifted(boxes[i], got[i]), Shifted(boxes[j], got[j]))) << i << " " << j;
    }
}

TEST(WorldLabelLayoutTest, LabelsThatOnlyTouchStayWhereTheyAre) {
    // A column of numbers one above the other (the end field's rows) is already readable.
    std::vector<LabelBox> boxes{{{200, 400, 80, 40}, 5}, {{200, 440, 80, 40}, 6}, {{200, 480, 80, 40}, 7}};
    for (Vec2 shift : PlaceWorldLabels(boxes, kScreen, kMargin)) EXPECT_EQ(shift, Vec2(0));
}

}  // namespace
