// The organizing level played headless by the game binary's own bot, judged by the saved progress.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/FridgeLayout.h"
#include "core/Data.h"
#include "platform/SqlitePrefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string GameBinary() {
    if (const char* over = std::getenv("SUDS_E2E_BINARY"); over && *over) return over;
    return SUDS_BINARY;
}

class FridgeBotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("suds_fridge_bot_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the binary with `args` and no display; its exit status, or -1.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), GameBinary());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string errPath = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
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
    EXPECT_FLOAT_EQ(prefs->GetFloat(Data::TotalCurrency), 50 + earned);
    EXPECT_FLOAT_EQ(prefs->GetFloat(Data::GemTotalCurrency), 1);
    EXPECT_EQ(prefs->GetString(Data::DrawerCount), ",1");
    // The next button was taken: the counts are cleared and the tutorial is over.
    EXPECT_EQ(prefs->GetInt(Data::PlateCount), 0);
    EXPECT_EQ(prefs->GetInt(Data::GlassCount + "0"), 0);
    EXPECT_EQ(prefs->GetInt(Data::FillTutorial), 2);
}

}  // namespace
