// The organizing level played headless by the game binary's own bot, judged by the saved progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/FridgeLayout.h"
#include "core/Data.h"
#include "platform/SqlitePrefs.h"
#include "testkit/AppProcess.h"

namespace {

namespace fs = std::filesystem;

class FridgeBotRunTest : public ::testing::Test {
protected:
    // Runs the binary with `args` and no display; its exit status.
    int Run(std::vector<std::string> args) {
        return suds::test::RunGameInheriting(folder, std::move(args), {"DISPLAY"});
    }
    std::string Read(const fs::path& p) { return suds::test::ReadAll(p); }

    suds::test::TestFolder folder{"suds_fridge_bot"};
    const fs::path& dir = folder.path();
};

TEST_F(FridgeBotRunTest, TheBotPlacesTheCleanedDishesBuysADrawerAndTheMoneyRises) {
    using suds::Data;
    const fs::path prefsPath = dir / "prefs.db";
    {
        auto prefs = suds::platform::SqlitePrefs::Open(prefsPath);
        ASSERT_NE(prefs, nullptr);
        prefs->SetFloat(Data::Version, 1);  // a returning player: no first-run defaults
        prefs->SetFloat(Data::TotalCurrency, 50);
        prefs->SetFloat(Data::GemTotalCurrency, 6);  // drawer 1 costs 5
        prefs->SetInt(Data::PlateCount, 2);
        prefs->SetInt(Data::GlassCount + "0", 1);
        prefs->Save();
    }
    const fs::path log = dir / "run.log";
    ASSERT_EQ(Run({"--headless", "--scene", "FillTheFridge", "--frames", "1200", "--prefs",
                   prefsPath.string(), "--log", log.string()}),
              0)
        << Read(dir / "stderr.txt");
    const std::string lines = Read(log);
    EXPECT_NE(lines.find("bot: pressed next"), std::string::npos) << lines;

    auto layout = suds::content::FridgeLayout::Load(suds::content::FridgeLayout::DefaultPath());
    ASSERT_TRUE(layout.has_value());
    auto prefs = suds::platform::SqlitePrefs::Open(prefsPath);
    ASSERT_NE(prefs, nullptr);
    // A player with no income upgrade earns each dish's own money.
    const float earned = 2.f * layout->dishes[0].money + 1.f * layout->dishes[1].money;
    // The next button leads on to the runner level, whose bot may buy one upgrade on its title screen
    // (the cheapest costs 20) and picks up coins and gems on the road.
    const float money = prefs->GetFloat(Data::TotalCurrency);
    EXPECT_TRUE(money == 50 + earned || money == 50 + earned - 20) << money;
    EXPECT_GE(prefs->GetFloat(Data::GemTotalCurrency), 1.f);
    EXPECT_LT(prefs->GetFloat(Data::GemTotalCurrency), 6.f);  // the drawer was paid for
    EXPECT_EQ(prefs->GetString(Data::DrawerCount), ",1");
    // The next button was taken: the counts are cleared and the tutorial is over.
    EXPECT_EQ(prefs->GetInt(Data::PlateCount), 0);
    EXPECT_EQ(prefs->GetInt(Data::GlassCount + "0"), 0);
    EXPECT_EQ(prefs->GetInt(Data::FillTutorial), 2);
}

}  // namespace
