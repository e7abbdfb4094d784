// The arcade idle scene as shipped: the bot completes it headless, and a window draws its ground, character
// and zones.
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

TEST_F(IdleModeEndToEndTest, TheBotCarriesEveryNeedAndTheStoredLevelRises) {
    const std::string prefs = (dir / "prefs.db").string();
    const std::string log = (dir / "run.log").string();
    const int status = suds::test::RunGameInheriting(
        folder, {"--headless", "--scene", "Arcade Idle", "--frames", "6000", "--prefs", prefs, "--log", log});
    ASSERT_EQ(status, 0);
    auto store = suds::platform::SqlitePrefs::Open(prefs);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Level", 0), 2);
}

TEST_F(IdleModeEndToEndTest, AWindowDrawsTheGroundTheCharacterAndTheZones) {
    const suds::test::Shot shot = suds::test::CaptureScene(folder, "Arcade Idle", 30);
    ASSERT_GT(shot.width, 0);
    auto green = [](const unsigned char* p) { return p[1] > p[0] + 25 && p[1] > p[2] + 25; };
    auto orange = [](const unsigned char* p) { return p[0] > 170 && p[1] > 70 && p[1] < 170 && p[2] < 90; };
    auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 120; };
    // The ground fills the middle band beside the character; the character stands in the middle;
    // the Sponge collect zone lies below it, in front of the camera.
    EXPECT_GT(shot.Share(0.05, 0.45, 0.35, 0.6, green), 0.8);
    EXPECT_GT(shot.Share(0.45, 0.45, 0.55, 0.53, orange), 0.05);
    EXPECT_GT(shot.Share(0.32, 0.7, 0.68, 0.9, yellow), 0.1);
}

}  // namespace
