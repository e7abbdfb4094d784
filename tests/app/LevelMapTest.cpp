// The level map: the plan's pixels show each gate where its file places it, in its sign's colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/LevelMap.h"
#include "app/desktop/FontAtlas.h"

using namespace suds;
using namespace suds::app;

namespace {

struct GateCase {
    const char* what;
    std::string track;  // the "points" list
    float d, x, amount;
    Color colour;  // what the plan shows there
};

std::string LevelWithGate(const GateCase& c, bool withGate) {
    char gate[160];
    std::snprintf(gate, sizeof gate, R"([{"d": %g, "x": %g, "kind": "Range", "amount": %g}])", c.d, c.x,
                  c.amount);
    return std::string(R"({"track": {"points": )") + c.track + R"(, "width": 5},
        "gates": )" +
           (withGate ? gate : "[]") + R"(,
        "end": {"d": 60, "rows": 2}})";
}

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

TEST(LevelMap, AGateIsDrawnWhereTheFilePlacesItInTheColourOfItsSign) {
    const std::vector<GateCase> cases = {
        {"straight, right", "[[0,0,0],[0,0,40],[0,0,90]]", 20, 1.1f, 5, map_colours::kPositiveGate},
        {"straight, left, negative", "[[0,0,0],[0,0,40],[0,0,90]]", 35, -1.2f, -3,
         map_colours::kNegativeGate},
        {"curving right", "[[0,0,0],[0,0,20],[15,0,40],[30,0,60],[30,0,100]]", 30, 0, 8,
         map_colours::kPositiveGate},
    };
    auto font = LoadMapFont();
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto with = content::LevelLayout::Parse(LevelWithGate(c, true), "g.json", &error);
        auto without = content::LevelLayout::Parse(LevelWithGate(c, false), "g.json", &error);
        ASSERT_TRUE(with && without) << error;
        const LevelMap map(*with);
        const MapImage image = map.Draw(font.get());
        ASSERT_EQ(image.rgb.size(), static_cast<size_t>(image.width * image.height * 3));
        // Beside the amount's text, on the gate's face: a little off its centre along the track.
        const Vec2 at = map.PixelOf(c.d - 0.3f, c.x + 0.7f);
        EXPECT_TRUE(Near(image.At(static_cast<int>(at.x), static_cast<int>(at.y)), c.colour));
        // The same place without the gate shows the bare track, so the colour is the gate's.
        const MapImage bare = LevelMap(*without).Draw(font.get());
        EXPECT_TRUE(Near(bare.At(static_cast<int>(at.x), static_cast<int>(at.y)), map_colours::kTrack));
        // Three units further along, the gate is gone again.
        const Vec2 past = map.PixelOf(c.d + 3, c.x + 0.7f);
        EXPECT_FALSE(Near(image.At(static_cast<int>(past.x), static_cast<int>(past.y)), c.colour));
    }
}

TEST(LevelMap, TheSameLayoutDrawsTheSamePixels) {
    std::string error;
    auto layout = content::LevelLayout::Parse(
        LevelWithGate({"", "[[0,0,0],[0,0,40],[0,0,90]]", 20, 1, 5, {}}, true), "g.json", &error);
    ASSERT_TRUE(layout) << error;
    auto font = LoadMapFont();
    EXPECT_EQ(LevelMap(*layout).Draw(font.get()).rgb, LevelMap(*layout).Draw(font.get()).rgb);
}

}  // namespace

namespace {

TEST(LevelMap, AVeryLongTrackIsDrawnAtASmallerScaleNotAsAHugePicture) {
    std::string error;
    auto layout = content::LevelLayout::Parse(
        R"({"track": {"points": [[0,0,0],[0,0,9000]]}, "end": {"d": 8900, "rows": 2}})", "long.json", &error);
    ASSERT_TRUE(layout) << error;
    const LevelMap map(*layout);
    EXPECT_LT(map.scale(), LevelMap::kPixelsPerUnit);
    EXPECT_LE(map.height(), LevelMap::kMaxSide + 200);
    // Still a plan: the end of the track lies above its start, as far up as the picture allows.
    EXPECT_LT(map.PixelOf(9000, 0).y, map.PixelOf(0, 0).y - LevelMap::kMaxSide * 0.9f);
}

}  // namespace
