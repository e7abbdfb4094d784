// The three merge modes as a player meets them: each played headless by its bot through the pointer
// alone, and each drawn in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/SqlitePrefs.h"
#include "testkit/AppProcess.h"

namespace {

using suds::test::Shot;

class MergeModesTest : public ::testing::Test {
protected:
    std::string Log() const { return suds::test::ReadAll(folder.File("stderr.txt")); }
    std::string PrefsPath() const { return folder.File("prefs.db").string(); }

    // The bot plays `scene` headless for `frames` frames; answers the stored preferences after it.
    std::unique_ptr<suds::platform::SqlitePrefs> PlayHeadless(const std::string& scene, int frames) {
        const int status = suds::test::RunGameInheriting(
            folder,
            {"--headless", "--scene", scene, "--frames", std::to_string(frames), "--prefs", PrefsPath()});
        EXPECT_EQ(status, 0) << Log();
        suds::platform::SqlitePrefs::OpenOptions options;
        options.readOnly = true;
        return suds::platform::SqlitePrefs::Open(PrefsPath(), options);
    }

    Shot Capture(const std::string& scene, int frames) {
        return suds::test::CaptureScene(folder, scene, frames);
    }

    // Share of the pixels in the box (fractions of the image, top left origin) within `tolerance`
    // of the colour on every channel.
    static double ShareNear(const Shot& s, double x0, double y0, double x1, double y1, int r, int g, int b,
                            int tolerance = 40) {
        return s.Share(x0, y0, x1, y1, [&](const unsigned char* p) {
            return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                   std::abs(p[2] - b) <= tolerance;
        });
    }

    suds::test::TestFolder folder{"suds_merge"};
};

TEST_F(MergeModesTest, TheClickerBotBuysAndMergesToLevelThree) {
    auto prefs = PlayHeadless("Merge Clicker", 3000);
    const std::string log = Log();
    EXPECT_NE(log.find("bot: a ball of level 3"), std::string::npos) << log;
    EXPECT_NE(log.find("Screen Pressed"), std::string::npos);
    // Level 3 takes four balls and three merges; each purchase raised its stored level.
    EXPECT_GE(prefs->GetInt("BallLevel", 1), 5);
    EXPECT_GE(prefs->GetInt("MergeLevel", 1), 4);
}

TEST_F(MergeModesTest, TheGateBotMergesToVersionThreeAndPlacesAGateInTheLevel) {
    auto prefs = PlayHeadless("Merge Gate", 2400);
    const std::string log = Log();
    EXPECT_NE(log.find("bot: a gate of version 3"), std::string::npos) << log;
    EXPECT_NE(log.find("put a gate in the level"), std::string::npos) << log;
    EXPECT_GE(prefs->GetInt("GateLevel", 1), 5);
}

TEST_F(MergeModesTest, TheRunnerMergeBotEquipsBothKindsRunsAndCrashes) {
    auto prefs = PlayHeadless("Runner Merge", 4000);
    const std::string log = Log();
    EXPECT_NE(log.find("bot: run"), std::string::npos) << log;
    EXPECT_NE(log.find("the run ended at an obstacle"), std::string::npos) << log;
    EXPECT_EQ(prefs->GetInt("IngameWeapon", 0), 3);
    EXPECT_EQ(prefs->GetInt("IngameMetal", 0), 2);
    // Two bench holders are the base holders, one per kind.
    int bases = 0;
    for (int i = 1; i <= 6; ++i) bases += prefs->GetInt("0" + std::to_string(i) + " Bench0", 0);
    EXPECT_EQ(bases, 2);
}

// Button faces on a 540 × 960 screen: the row at the bottom.
constexpr double kRow[] = {0.875, 0.925};
constexpr int kBlue[] = {56, 140, 245};
constexpr int kOrange[] = {252, 148, 46};
constexpr int kGreen[] = {69, 199, 97};

TEST_F(MergeModesTest, EachSceneDrawsItsBoardAndItsButtons) {
    {
        SCOPED_TRACE("Merge Clicker");
        Shot s = Capture("Merge Clicker", 30);
        ASSERT_GT(s.width, 0);
        EXPECT_GT(ShareNear(s, 0.26, kRow[0], 0.42, kRow[1], kBlue[0], kBlue[1], kBlue[2]), 0.3);
        EXPECT_GT(ShareNear(s, 0.58, kRow[0], 0.74, kRow[1], kOrange[0], kOrange[1], kOrange[2]), 0.3);
        // The table of slots across the middle, warmer than the background above it.
        EXPECT_GT(ShareNear(s, 0.1, 0.55, 0.9, 0.7, 200, 180, 150, 45), 0.2);
        EXPECT_LT(ShareNear(s, 0.1, 0.3, 0.9, 0.4, 200, 180, 150, 20), 0.05);
    }
    {
        SCOPED_TRACE("Merge Gate");
        Shot s = Capture("Merge Gate", 30);
        ASSERT_GT(s.width, 0);
        EXPECT_GT(ShareNear(s, 0.42, kRow[0], 0.58, kRow[1], kBlue[0], kBlue[1], kBlue[2]), 0.3);
        // The bench pads (pale blue) below the grey level strip.
        EXPECT_GT(ShareNear(s, 0.05, 0.57, 0.95, 0.78, 184, 198, 222, 30), 0.3);
        EXPECT_GT(ShareNear(s, 0.05, 0.27, 0.95, 0.34, 95, 100, 115, 40), 0.2);
    }
    {
        SCOPED_TRACE("Runner Merge");
        Shot s = Capture("Runner Merge", 30);
        ASSERT_GT(s.width, 0);
        EXPECT_GT(ShareNear(s, 0.72, kRow[0], 0.9, kRow[1], kGreen[0], kGreen[1], kGreen[2]), 0.3);
        EXPECT_GT(ShareNear(s, 0.42, kRow[0], 0.58, kRow[1], kOrange[0], kOrange[1], kOrange[2]), 0.3);
    }
}

}  // namespace
