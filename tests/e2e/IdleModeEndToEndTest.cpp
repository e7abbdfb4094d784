// The arcade idle scene as shipped: the bot wins its stages headless, and a window draws its ground,
// character and zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SqlitePrefs.h"
#include "testkit/AppProcess.h"

namespace {

class IdleModeEndToEndTest : public ::testing::Test {
protected:
    suds::test::TestFolder folder{"suds_idle"};
    const std::filesystem::path& dir = folder.path();
};

// Three rounds are the three stages; each pays, and the next stage is kept under the mode's key.
TEST_F(IdleModeEndToEndTest, TheBotWinsStageAfterStageOnWhatTheDeliveriesPay) {
    const std::string prefs = (dir / "prefs.db").string();
    const suds::test::ProcessResult run = suds::test::RunGame(
        folder, {"--headless", "--autoplay", "3", "--scene", "Arcade Idle", "--prefs", prefs});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string summary = suds::test::SummaryLine(run.out);
    EXPECT_EQ(suds::test::SummaryField(summary, "levels_played"), "3") << summary;
    EXPECT_LE(std::stod(suds::test::SummaryField(summary, "sim_seconds")), 3 * 600);
    EXPECT_NE(run.err.find("suds: Arcade Idle round 1 won"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("suds: Arcade Idle round 3 won"), std::string::npos) << run.err;
    auto store = suds::platform::SqlitePrefs::Open(prefs);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("ArcadeIdleBest", 0), 3);
    EXPECT_EQ(store->GetInt("ArcadeIdleStage", -1), 0);  // round and round: the first stage is next
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    // Every landed unit and every stage paid: more than the three stage bonuses alone.
    EXPECT_GT(store->GetFloat("TotalCurrency", 0), 40 + 80 + 150);
}

TEST_F(IdleModeEndToEndTest, AWindowDrawsTheGroundTheCharacterAndTheZones) {
    const suds::test::Shot shot = suds::test::CaptureScene(folder, "Arcade Idle", 30);
    ASSERT_GT(shot.width, 0);
    auto green = [](const unsigned char* p) { return p[1] > p[0] + 25 && p[1] > p[2] + 25; };
    auto orange = [](const unsigned char* p) { return p[0] > 170 && p[1] > 70 && p[1] < 170 && p[2] < 90; };
    auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 120; };
    // The yard fills the band beside the character; the character stands in the middle; the Sponge
    // collect zone lies below it, in front of the camera, above the joystick.
    EXPECT_GT(shot.Share(0.05, 0.42, 0.35, 0.52, green), 0.8);
    EXPECT_GT(shot.Share(0.45, 0.39, 0.55, 0.46, orange), 0.05);
    EXPECT_GT(shot.Share(0.4, 0.55, 0.6, 0.64, yellow), 0.1);
}

}  // namespace
