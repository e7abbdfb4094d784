// The arcade idle scene as shipped: the bot completes it headless, and a window draws its ground, character
// and zones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SqlitePrefs.h"

extern char** environ;

namespace {

std::string GameBinary() {
    if (const char* over = std::getenv("SUDS_E2E_BINARY"); over && *over) return over;
    return SUDS_BINARY;
}

class IdleModeEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("suds_idle_" + std::to_string(::getpid()) + "_" +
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

    std::filesystem::path dir;
};

TEST_F(IdleModeEndToEndTest, TheBotCarriesEveryNeedAndTheStoredLevelRises) {
    const std::string prefs = (dir / "prefs.db").string();
    const std::string log = (dir / "run.log").string();
    int status = Spawn({GameBinary(), "--headless", "--scene", "Arcade Idle", "--frames", "6000", "--prefs",
                        prefs, "--log", log},
                       false);
    ASSERT_EQ(status, 0);
    auto store = suds::platform::SqlitePrefs::Open(prefs);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Level", 0), 2);
}

TEST_F(IdleModeEndToEndTest, AWindowDrawsTheGroundTheCharacterAndTheZones) {
    const std::string png = (dir / "shot.png").string();
    const std::string prefs = (dir / "prefs.db").string();
    std::vector<std::string> game{GameBinary(), "--scene", "Arcade Idle", "--screenshot", png,
                                  "--frames",   "30",      "--prefs",     prefs};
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
    ASSERT_EQ(status, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    // Share of the pixels in a box (fractions from the top left) whose colour passes `test`.
    auto share = [&](double x0, double y0, double x1, double y1, auto test) {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++total)
                hits += test(data + (static_cast<size_t>(y) * w + x) * 3) ? 1 : 0;
        return total ? static_cast<double>(hits) / total : 0;
    };
    auto green = [](const unsigned char* p) { return p[1] > p[0] + 25 && p[1] > p[2] + 25; };
    auto orange = [](const unsigned char* p) { return p[0] > 170 && p[1] > 70 && p[1] < 170 && p[2] < 90; };
    auto yellow = [](const unsigned char* p) { return p[0] > 200 && p[1] > 170 && p[2] < 120; };
    // The ground fills the middle band beside the character; the character stands in the middle;
    // the Sponge collect zone lies below it, in front of the camera.
    EXPECT_GT(share(0.05, 0.45, 0.35, 0.6, green), 0.8);
    EXPECT_GT(share(0.45, 0.45, 0.55, 0.53, orange), 0.05);
    EXPECT_GT(share(0.32, 0.7, 0.68, 0.9, yellow), 0.1);
    stbi_image_free(data);
}

}  // namespace
