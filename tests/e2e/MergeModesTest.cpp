// The three merge modes as a player meets them: each won headless by its bot through the pointer
// alone, and each drawn in a real window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/SqlitePrefs.h"
#include "testkit/AppProcess.h"

namespace {

using suds::test::Shot;

class MergeModesTest : public ::testing::Test {
protected:
    std::string PrefsPath() const { return folder.File("prefs.db").string(); }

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

// Each mode's bot wins one round from a fresh store, paid by nothing but the mode, within ten
// minutes of play; what it won is kept under the mode's own keys, and the main game's level stays.
TEST_F(MergeModesTest, EachBotWinsARoundOfItsModeOnWhatTheModePays) {
    struct Case {
        const char* scene;
        const char* bestKey;
        int leastBest;
    } cases[] = {
        {"Merge Clicker", "MergeClickerBest", 5},  // a ball of level five
        {"Merge Gate", "MergeGateBest", 300},      // a run paying the goal
        {"Runner Merge", "RunnerMergeBest", 1},    // the end of the track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::filesystem::remove(PrefsPath());
        const suds::test::ProcessResult run = suds::test::RunGame(
            folder, {"--headless", "--autoplay", "1", "--scene", c.scene, "--prefs", PrefsPath()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string summary = suds::test::SummaryLine(run.out);
        EXPECT_EQ(suds::test::SummaryField(summary, "levels_played"), "1") << summary;
        EXPECT_EQ(suds::test::SummaryField(summary, "level"), "1");
        EXPECT_EQ(suds::test::SummaryField(summary, "gems"), "0");
        EXPECT_LE(std::stod(suds::test::SummaryField(summary, "sim_seconds")), 600);
        EXPECT_NE(run.err.find(std::string("suds: ") + c.scene + " round 1 won"), std::string::npos) << run.err;
        suds::platform::SqlitePrefs::OpenOptions options;
        options.readOnly = true;
        auto prefs = suds::platform::SqlitePrefs::Open(PrefsPath(), options);
        ASSERT_NE(prefs, nullptr);
        EXPECT_GE(prefs->GetInt(c.bestKey, 0), c.leastBest);
        EXPECT_EQ(prefs->GetInt("Level", 1), 1);
    }
}

// The runner merge asks for the weapon that breaks the wall across its track; what the bench holds
// and what is equipped survive into the next rounds, which the bot wins straight away.
TEST_F(MergeModesTest, TheRunnerMergeBenchCarriesIntoTheNextRounds) {
    const suds::test::ProcessResult run = suds::test::RunGame(
        folder, {"--headless", "--autoplay", "3", "--scene", "Runner Merge", "--prefs", PrefsPath()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(suds::test::SummaryField(suds::test::SummaryLine(run.out), "levels_played"), "3");
    EXPECT_NE(run.err.find("bot: lost a run"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Runner Merge round 3 won"), std::string::npos) << run.err;
    suds::platform::SqlitePrefs::OpenOptions options;
    options.readOnly = true;
    auto prefs = suds::platform::SqlitePrefs::Open(PrefsPath(), options);
    ASSERT_NE(prefs, nullptr);
    EXPECT_GE(prefs->GetInt("IngameWeapon", 0), 3);
    EXPECT_EQ(prefs->GetInt("RunnerMergeRounds", 0), 3);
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
        // The bench pads (pale blue) below the grey road that runs up the middle, the sides of the
        // road being floor.
        EXPECT_GT(ShareNear(s, 0.05, 0.66, 0.95, 0.84, 184, 198, 222, 30), 0.3);
        EXPECT_GT(ShareNear(s, 0.43, 0.25, 0.57, 0.52, 120, 128, 150, 45), 0.5);
        EXPECT_LT(ShareNear(s, 0.05, 0.3, 0.3, 0.5, 120, 128, 150, 25), 0.05);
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
