// The UI showcase in a real window: the start prompt and the level label are drawn where they belong.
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

extern char** environ;

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixel at (x, y) with the origin top left, as the file stores it.
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The game binary: the build's own, unless the environment names another one.
std::string GameBinary() {
    if (const char* over = std::getenv("SUDS_E2E_BINARY"); over && *over) return over;
    return SUDS_BINARY;
}

class UiShowcaseScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("suds_showcase_" + std::to_string(::getpid()) + "_" +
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

    // Runs the game on `scene` in a window, keeps frame `frames` as a PNG and reads it back. Without
    // a display the window lives in a virtual X server; should that server fail to start (several
    // at once on a busy machine), SDL's offscreen driver draws the same pixels.
    Shot Capture(const std::string& scene, int frames) {
        const std::string png = (dir / "shot.png").string();
        const std::string prefs = (dir / "prefs.db").string();
        std::vector<std::string> game{GameBinary(),           "--scene", scene,
                                      "--screenshot",         png,       "--frames",
                                      std::to_string(frames), "--prefs", prefs};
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

    // Share of the pixels in the box (fractions of the image, top left origin) that pass `test`.
    template <class Test>
    static double Share(const Shot& s, double x0, double y0, double x1, double y1, Test test) {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y)
            for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
                ++total;
                if (test(s.At(x, y))) ++hits;
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
    // Near white: text drawn in white with a dark edge, where the scene behind is sky, track and
    // coloured primitives.
    static double BrightShare(const Shot& s, double x0, double y0, double x1, double y1) {
        return Share(s, x0, y0, x1, y1,
                     [](const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; });
    }
    // Well below the sky and the track: the text outline, the label pill.
    static double DarkShare(const Shot& s, double x0, double y0, double x1, double y1) {
        return Share(s, x0, y0, x1, y1, [](const unsigned char* p) { return p[0] + p[1] + p[2] < 400; });
    }

    std::filesystem::path dir;
};

// Screen boxes of the layout, as fractions from the top left: the prompt sits a little below the
// middle, the level label in the middle of the top edge.
constexpr double kPrompt[] = {0.1, 0.58, 0.9, 0.67};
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
