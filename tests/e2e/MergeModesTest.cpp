// The three merge modes as a player meets them: each played headless by its bot through the pointer
// alone, and each drawn in a real window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SqlitePrefs.h"

extern char** environ;

namespace {

std::string GameBinary() {
    if (const char* over = std::getenv("SUDS_E2E_BINARY"); over && *over) return over;
    return SUDS_BINARY;
}

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

class MergeModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("suds_merge_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts `args` with its standard error in the test folder; the exit status, or -1.
    int Spawn(const std::vector<std::string>& args, bool offscreen) {
        std::vector<std::string> own(args);
        std::vector<char*> argv;
        for (auto& a : own) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        if (offscreen) env.emplace_back("SDL_VIDEODRIVER=offscreen");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string errPath = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const {
        std::ifstream in(dir / "stderr.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string PrefsPath() const { return (dir / "prefs.db").string(); }

    // The bot plays `scene` headless for `frames` frames; answers the stored preferences after it.
    std::unique_ptr<suds::platform::SqlitePrefs> PlayHeadless(const std::string& scene, int frames) {
        const int status = Spawn({GameBinary(), "--headless", "--scene", scene, "--frames",
                                  std::to_string(frames), "--prefs", PrefsPath()},
                                 false);
        EXPECT_EQ(status, 0) << Log();
        suds::platform::SqlitePrefs::OpenOptions options;
        options.readOnly = true;
        return suds::platform::SqlitePrefs::Open(PrefsPath(), options);
    }

    Shot Capture(const std::string& scene, int frames) {
        const std::string png = (dir / "shot.png").string();
        std::vector<std::string> game{GameBinary(),           "--scene", scene,
                                      "--screenshot",         png,       "--frames",
                                      std::to_string(frames), "--prefs", PrefsPath()};
        Shot shot;
        int status = -1;
        if (std::getenv("DISPLAY")) {
            status = Spawn(game, false);
        } else {
            if (std::filesystem::exists("/usr/bin/xvfb-run")) {
                std::vector<std::string> xvfb{"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
                xvfb.insert(xvfb.end(), game.begin(), game.end());
                status = Spawn(xvfb, false);
            }
            if (status != 0 || !std::filesystem::exists(png)) status = Spawn(game, true);
        }
        EXPECT_EQ(status, 0) << "the game failed on '" << scene << "'";
        int n = 0;
        unsigned char* data = stbi_load(png.c_str(), &shot.width, &shot.height, &n, 3);
        if (!data) {
            ADD_FAILURE() << "no screenshot was written for '" << scene << "'";
            return shot;
        }
        shot.rgb.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
        stbi_image_free(data);
        return shot;
    }

    // Share of the pixels in the box (fractions of the image, top left origin) within `tolerance`
    // of the colour on every channel.
    static double ShareNear(const Shot& s, double x0, double y0, double x1, double y1, int r, int g, int b,
                            int tolerance = 40) {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y)
            for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
                const unsigned char* p = s.At(x, y);
                ++total;
                if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                    std::abs(p[2] - b) <= tolerance)
                    ++hits;
            }
        return total ? static_cast<double>(hits) / total : 0;
    }

    std::filesystem::path dir;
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
