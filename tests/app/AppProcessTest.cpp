// The game executable as a process: exit codes, error lines, and a recorded run replayed exactly.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppProcess : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("suds_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File(const std::string& name) const { return dir_ / name; }

    // Spawned with an argument vector, never through a shell.
    ProcessResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), SUDS_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = File("stdout.txt").string(), errPath = File("stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // No display: the run must not depend on the machine the tests happen to run on.
        std::vector<std::string> env = {"SUDS_TEST=1", "HOME=" + dir_.string()};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        ProcessResult r;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << SUDS_BINARY;
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadAll(outPath);
        r.err = ReadAll(errPath);
        return r;
    }

    static std::string Digest(const ProcessResult& r) {
        std::smatch m;
        if (!std::regex_search(r.out, m, std::regex("digest: ([0-9a-f]{16})"))) return "";
        return m[1];
    }

    fs::path dir_;
};

TEST_F(AppProcess, HeadlessRunOfSixHundredFramesExitsCleanly) {
    const ProcessResult r = Run({"--headless", "--frames", "600", "--stats"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("over 600 frames"), std::string::npos) << r.out;
}

struct UsageCase {
    std::vector<std::string> args;
    std::string line;
};

TEST_F(AppProcess, BadCommandLinesPrintOneLineAndExitTwo) {
    const std::vector<UsageCase> cases = {
        {{"--fast"}, "suds: unknown option '--fast'\n"},
        {{"--frames", "x"}, "suds: --frames needs a positive whole number, got 'x'\n"},
        {{"--headless", "--scene", "Nowhere"},
         "suds: unknown scene 'Nowhere' (known: UI Showcase, UI Showcase Gameplay, Boot, FillTheFridge, DesktopStress)\n"},
        {{"--headless", "--log", File("missing/run.log").string()},
         "suds: --log cannot write '" + File("missing/run.log").string() + "': its folder does not exist\n"},
    };
    for (const UsageCase& c : cases) {
        const ProcessResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(AppProcess, HelpListsTheOptions) {
    const ProcessResult r = Run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--record FILE"), std::string::npos) << r.out;
}

TEST_F(AppProcess, ReplayReproducesTheRecordedRun) {
    const std::string rec = File("run.rec").string();
    const ProcessResult recorded = Run({"--headless", "--scene", "Boot", "--frames", "500", "--seed", "7",
                                        "--autoplay-seed", "3", "--record", rec, "--digest"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_NE(Digest(recorded), "") << recorded.out;

    const ProcessResult replayed = Run({"--replay", rec, "--digest"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(Digest(replayed), Digest(recorded));

    // Other taps leave another scene behind, so equal digests above mean the input was replayed.
    const ProcessResult otherTaps = Run({"--headless", "--scene", "Boot", "--frames", "500", "--seed", "7",
                                         "--autoplay-seed", "4", "--digest"});
    ASSERT_EQ(otherTaps.exitCode, 0) << otherTaps.err;
    EXPECT_NE(Digest(otherTaps), Digest(recorded));

    // Stopping a replay early is a different end state.
    const ProcessResult shorter = Run({"--replay", rec, "--frames", "499", "--digest"});
    EXPECT_NE(Digest(shorter), Digest(recorded));
}

TEST_F(AppProcess, ReplayUsesTheSeedOfItsHeader) {
    const std::string rec = File("run.rec").string();
    const ProcessResult recorded = Run({"--headless", "--scene", "Boot", "--frames", "400", "--seed", "11",
                                        "--autoplay-seed", "3", "--record", rec, "--digest"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const ProcessResult otherSeed = Run({"--headless", "--scene", "Boot", "--frames", "400", "--seed", "12",
                                         "--autoplay-seed", "3", "--digest"});
    EXPECT_NE(Digest(otherSeed), Digest(recorded)) << "the seed should change where the cubes fly";
    EXPECT_EQ(Digest(Run({"--replay", rec, "--digest"})), Digest(recorded));
}

TEST_F(AppProcess, MalformedReplayIsRefusedWithItsLineNumber) {
    const std::string rec = File("bad.rec").string();
    std::ofstream(rec) << "suds-replay 1 seed=1 scene=Boot size=540x960\n"
                       << "0.016666668 --- 10 20 0\n"
                       << "0.016666668 -?- 10 20 0\n";
    const ProcessResult r = Run({"--replay", rec, "--digest"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "suds: " + rec + ":3: bad pointer flags '-?-' (expected three of h/-, p/-, r/-)\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(AppProcess, WindowlessMachineFallsBackToHeadless) {
    const ProcessResult r = Run({"--frames", "30", "--digest"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("No display found: running headless"), std::string::npos) << r.err;
    EXPECT_NE(Digest(r), "");
}

TEST_F(AppProcess, LogFileReceivesTheLog) {
    const std::string log = File("run.log").string();
    const ProcessResult r = Run({"--frames", "5", "--log", log});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadAll(log).find("[warning] No display found: running headless"), std::string::npos)
        << ReadAll(log);
}

}  // namespace
