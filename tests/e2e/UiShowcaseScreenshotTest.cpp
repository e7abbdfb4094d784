// The UI showcase in a real window: the start prompt and the level label are drawn where they belong.
#include <gtest/gtest.h>

#include <string>

#include "testkit/AppProcess.h"

namespace {

using suds::test::Shot;

class UiShowcaseScreenshotTest : public ::testing::Test {
protected:
    // Runs the game on `scene` in a window and reads back frame `frames`.
    Shot Capture(const std::string& scene, int frames) {
        return suds::test::CaptureScene(folder, scene, frames);
    }

    // Near white: text drawn in white with a dark edge, where the scene behind is sky, track and
    // coloured primitives.
    static double BrightShare(const Shot& s, double x0, double y0, double x1, double y1) {
        return s.Share(x0, y0, x1, y1,
                       [](const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; });
    }
    // Well below the sky and the track: the text outline, the label pill.
    static double DarkShare(const Shot& s, double x0, double y0, double x1, double y1) {
        return s.Share(x0, y0, x1, y1, [](const unsigned char* p) { return p[0] + p[1] + p[2] < 400; });
    }

    suds::test::TestFolder folder{"suds_showcase"};
};

// Screen boxes of the layout, as fractions from the top left: the prompt sits in the band between the
// runner and the upgrade buttons, the level label in the middle of the top edge.
constexpr double kPrompt[] = {0.12, 0.71, 0.78, 0.79};
constexpr double kLevelLabel[] = {0.32, 0.03, 0.68, 0.08};
// A box of plain sky between the label and the prompt where the start panel draws nothing.
constexpr double kSky[] = {0.05, 0.2, 0.25, 0.26};

TEST_F(UiShowcaseScreenshotTest, TheStartPanelDrawsThePromptAndTheLevelLabel) {
    Shot s = Capture("UI Showcase", 20);
    ASSERT_GT(s.width, 0);
    EXPECT_GT(BrightShare(s, kPrompt[0], kPrompt[1], kPrompt[2], kPrompt[3]), 0.03);
    EXPECT_GT(DarkShare(s, kPrompt[0], kPrompt[1], kPrompt[2], kPrompt[3]), 0.01);
    EXPECT_GT(BrightShare(s, kLevelLabel[0], kLevelLabel[1], kLevelLabel[2], kLevelLabel[3]), 0.03);
    EXPECT_GT(DarkShare(s, kLevelLabel[0], kLevelLabel[1], kLevelLabel[2], kLevelLabel[3]), 0.2);
    // The checks above would pass on a white screen; the sky shows the picture is not one.
    EXPECT_LT(BrightShare(s, kSky[0], kSky[1], kSky[2], kSky[3]), 0.01);
}

TEST_F(UiShowcaseScreenshotTest, TheGamePlayPanelDrawsTheLevelLabelAndNoPrompt) {
    Shot s = Capture("UI Showcase Gameplay", 20);
    ASSERT_GT(s.width, 0);
    EXPECT_GT(BrightShare(s, kLevelLabel[0], kLevelLabel[1], kLevelLabel[2], kLevelLabel[3]), 0.03);
    EXPECT_GT(DarkShare(s, kLevelLabel[0], kLevelLabel[1], kLevelLabel[2], kLevelLabel[3]), 0.2);
    EXPECT_LT(BrightShare(s, kPrompt[0], kPrompt[1], kPrompt[2], kPrompt[3]), 0.01);
}

}  // namespace
