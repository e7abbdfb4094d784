// The game executable as a process: exit codes, error lines, and a recorded run replayed exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "content/GameScenes.h"
#include "testkit/AppProcess.h"

namespace {

namespace fs = std::filesystem;
using suds::test::ProcessResult;
using suds::test::ReadAll;

// Runs the built game as a child process and checks what a caller sees: exit code, standard error,
// standard output and the files it writes. Each test starts the game through the fixture, then
// compares exact text or the digest cut out of the output. A digest stands for the end state of a
// run, so the tests of replay and fallback compare the digests of two runs. The cases here expect
// exit code 2 for a refused command line and 1 for a run that fails on its replay file or on
// writing.
class AppProcess : public ::testing::Test {
protected:
    fs::path File(const std::string& name) const { return folder_.File(name); }

    // `extraEnv` adds to the bare environment; `outPath` receives standard output instead of a file
    // of the test folder.
    ProcessResult Run(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {},
                      const std::string& outPath = "") const {
        return suds::test::RunGame(folder_, std::move(args), extraEnv, outPath);
    }

    // Returns the first 16 lowercase hex digits that follow "digest: ", or an empty string when
    // there are none. Two runs without a digest would therefore compare equal, so a test for
    // equality must also know that one side is not empty.
    static std::string Digest(const ProcessResult& r) {
        std::smatch m;
        if (!std::regex_search(r.out, m, std::regex("digest: ([0-9a-f]{16})"))) return "";
        return m[1];
    }

    // Must stay declared before dir_, which binds to this folder's path: members are initialized
    // in the order of their declaration.
    suds::test::TestFolder folder_{"suds_app"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(AppProcess, HeadlessRunOfSixHundredFramesExitsCleanly) {
    const ProcessResult r = Run({"--headless", "--frames", "600", "--stats"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("over 600 frames"), std::string::npos) << r.out;
}

// `line` is the whole of standard error, with its newline, not a part to search for.
struct UsageCase {
    std::vector<std::string> args;
    std::string line;
};

TEST_F(AppProcess, BadCommandLinesPrintOneLineAndExitTwo) {
    // The scene list that the unknown-scene error prints, in its order. The level names follow the
    // level count, so with a count of 3 the loop adds "Level 1, Level 2, Level 3, ". The other
    // names are spelled out, so a new scene must be added here as well.
    std::string known = "Loading, ";
    for (int n = 1; n <= suds::content::kRunnerLevelCount; ++n) known += "Level " + std::to_string(n) + ", ";
    known += "FillTheFridge, Sandbox, UI Showcase, UI Showcase Gameplay, Boot, Arcade Idle, Merge Clicker, "
             "Merge Gate, Runner Merge, DesktopStress, Soap Workshop";
    // The last case builds its expected path from dir_ and the text "no\\rdir", because File()
    // would put a raw carriage return where the message shows a backslash and an r.
    const std::vector<UsageCase> cases = {
        {{"--fast"}, "suds: unknown option '--fast'\n"},
        {{"--frames", "x"}, "suds: --frames needs a positive whole number, got 'x'\n"},
        {{"--headless", "--scene", "Nowhere"},
         "suds: unknown scene 'Nowhere' (known: " + known + ")\n"},
        {{"--headless", "--log", File("missing/run.log").string()},
         "suds: --log cannot write '" + File("missing/run.log").string() + "': its folder does not exist\n"},
        // What is echoed is escaped, so the error stays one printable line.
        {{"--headless", "--scene", "x\n\x1b[31mred"},
         "suds: unknown scene 'x\\n\\x1b[31mred' (known: " + known + ")\n"},
        {{"--headless", "--record", File("no\rdir/run.rec").string()},
         "suds: --record cannot write '" + dir_.string() + "/no\\rdir/run.rec': its folder does not exist\n"},
    };
    // Equality, not a search, on both streams: it also catches a second error line or anything
    // printed to standard output.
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
    // Two seeds drive the recorded run: --seed for the game and --autoplay-seed for the taps.
    // Fixing both makes it comparable with the runs below.
    const ProcessResult recorded = Run({"--headless", "--scene", "Boot", "--frames", "500", "--seed", "7",
                                        "--autoplay-seed", "3", "--record", rec, "--digest"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // Without this check, two runs that both lack a digest would pass the comparison below.
    ASSERT_NE(Digest(recorded), "") << recorded.out;

    // Only the file is named, so the scene, the seed and the taps must all come from the
    // recording.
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
    // 499 of the 500 recorded frames are played, so a single missing frame has to show in the
    // digest.
    EXPECT_NE(Digest(shorter), Digest(recorded));
}

TEST_F(AppProcess, ReplayUsesTheSeedOfItsHeader) {
    const std::string rec = File("run.rec").string();
    const ProcessResult recorded = Run({"--headless", "--scene", "Boot", "--frames", "400", "--seed", "11",
                                        "--autoplay-seed", "3", "--record", rec, "--digest"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The scene, the frame count and the taps match the recorded run; only the seed differs, so a
    // different digest can be put down to it.
    const ProcessResult otherSeed = Run({"--headless", "--scene", "Boot", "--frames", "400", "--seed", "12",
                                         "--autoplay-seed", "3", "--digest"});
    EXPECT_NE(Digest(otherSeed), Digest(recorded)) << "the seed should change where the cubes fly";
    // Given that seeds 11 and 12 end differently, the replay can match only if it runs with the 11
    // of the recording.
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

// Counts matches that may overlap, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa". An empty part would match at each position, giving the length plus one.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Without a screen the game says so once and plays what --headless plays, with the same default
// seed, so the same command gives the same game every time.
TEST_F(AppProcess, WindowlessMachineFallsBackToTheHeadlessRun) {
    // The reference run. Neither it nor the runs below pass --seed, so equal digests also show
    // that both ways of starting use the same default.
    const std::string headless = Digest(Run({"--headless", "--frames", "30", "--digest"}));
    ASSERT_NE(headless, "");
    // Each entry pairs extra environment variables with the warning they lead to. The last two
    // texts stop early, leaving the rest of the message unchecked.
    const std::vector<std::pair<std::vector<std::string>, std::string>> machines = {
        {{}, "[warning] No display found: running headless\n"},
        // A display that nobody answers: SDL would fall back to drawing offscreen, unseen, forever.
        {{"DISPLAY=:987"}, "[warning] No display could be opened ("},
        {{"SDL_VIDEODRIVER=offscreen"},
         "[warning] No display could be opened (SDL's 'offscreen' video driver"},
    };
    for (const auto& [env, line] : machines) {
        const ProcessResult r = Run({"--frames", "30", "--digest"}, env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
        EXPECT_EQ(Count(r.err, "running headless"), 1u) << r.err;
        EXPECT_EQ(Digest(r), headless) << r.err;
    }
}

// A headless run (bots, replays, the balance tool) starts without the window system: neither linked
// nor loaded, so it costs nothing to start up and runs where those libraries are not installed.
TEST_F(AppProcess, HeadlessRunLoadsNoWindowGraphicsOrSoundLibrary) {
    // LD_DEBUG=libs makes the dynamic loader of glibc write its library searches to standard
    // error, which is where the names are looked for.
    const ProcessResult r = Run({"--headless", "--frames", "2"}, {"LD_DEBUG=libs"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Proves that the trace is there. With an empty trace the loop below would find no library and
    // pass without having tested anything.
    ASSERT_NE(r.err.find("libc.so"), std::string::npos) << "the loader said nothing: " << r.err;
    for (const char* lib : {"libSDL2", "libX11", "libxcb", "libwayland", "libGL", "libEGL", "libepoxy",
                            "libasound", "libpulse", "suds_desktop"})
        EXPECT_EQ(r.err.find(lib), std::string::npos) << lib << " was loaded";
}

// The desktop front end is a module beside the binary; a binary without it still plays, headless.
TEST_F(AppProcess, BinaryWithoutItsDesktopModuleFallsBackToTheHeadlessRun) {
    // The copy stands alone in the test folder, so there is no desktop module beside it.
    const fs::path alone = File("suds");
    fs::copy_file(suds::test::BuiltBinary(), alone);
    const std::string headless = Digest(Run({"--headless", "--frames", "30", "--digest"}));
    // RunProcess is called directly because the copy must be started instead of the built binary.
    // The folder and the environment therefore have to be set up by hand.
    suds::test::ProcessOptions options;
    options.folder = dir_;
    options.env = {"SUDS_TEST=1", "HOME=" + dir_.string(), "SDL_VIDEODRIVER=offscreen"};
    const ProcessResult r = suds::test::RunProcess({alone.string(), "--frames", "30", "--digest"}, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("[warning] No window could be opened (the desktop front end "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("suds_desktop.so could not be loaded"), std::string::npos) << r.err;
    EXPECT_EQ(Count(r.err, "running headless"), 1u) << r.err;
    EXPECT_EQ(Digest(r), headless) << r.err;
}

TEST_F(AppProcess, ReplayOfWhatIsNoRecordingIsRefusedAtOnce) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/zero", "suds: /dev/zero:1: line is longer than 4096 characters\n"},
        {dir_.string(), "suds: " + dir_.string() + ": is a folder, not a replay file\n"},
        {File("none.rec").string(), "suds: " + File("none.rec").string() +
                                        ": cannot open the replay file (No such file or directory)\n"},
    };
    for (const auto& [path, line] : cases) {
        const ProcessResult r = Run({"--replay", path, "--digest"});
        EXPECT_EQ(r.exitCode, 1) << path;
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(r.out, "");
    }
}

// A replay is read as it plays; a bad line late in the file still fails the run, without a digest.
TEST_F(AppProcess, BadLineAfterGoodFramesFailsTheReplay) {
    const std::string rec = File("late.rec").string();
    std::ofstream out(rec);
    out << "suds-replay 1 seed=1 scene=Boot size=540x960\n";
    for (int i = 0; i < 100; ++i) out << "0.016666668 --- 10 20 0\n";
    out << "0.016666668 --- 10 20 0 jump\n";
    // Closed by hand because the stream lives until the end of the test, and its buffered text
    // must be in the file before the game reads it.
    out.close();
    const ProcessResult r = Run({"--replay", rec, "--digest"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "suds: " + rec + ":102: unknown frame field 'jump'\n");
    EXPECT_EQ(r.out, "");
    // The same file succeeds when the run stops after its 100 good frames, before the bad line
    // matters.
    EXPECT_EQ(Run({"--replay", rec, "--frames", "100", "--digest"}).exitCode, 0);
}

// `line` is what standard error must end with. An empty `stdoutPath` leaves standard output in the
// usual file of the test folder.
struct WriteFailure {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string line;
    std::string stdoutPath;
};

// A file that could not be written fully fails the run with the reason.
TEST_F(AppProcess, FilesThatCouldNotBeWrittenFailTheRun) {
    // /dev/full can be opened but fails writes with "No space left on device", so these errors
    // arise while writing, not from the check of paths at the start. The screenshot case selects
    // SDL's offscreen driver because --screenshot is refused together with --headless.
    const std::vector<WriteFailure> cases = {
        {{"--frames", "5", "--log", "/dev/full"},
         {},
         "suds: --log could not write '/dev/full' completely: No space left on device\n",
         ""},
        {{"--headless", "--frames", "5", "--record", "/dev/full"},
         {},
         "suds: /dev/full: the record file could not be written completely (No space left on device)\n",
         ""},
        {{"--headless", "--frames", "5", "--digest"},
         {},
         "suds: the output could not be written: No space left on device\n",
         "/dev/full"},
        {{"--scene", "Boot", "--frames", "3", "--screenshot", "/dev/full"},
         {"SDL_VIDEODRIVER=offscreen"},
         "suds: the screenshot could not be written to '/dev/full': No space left on device\n",
         ""},
    };
    for (const WriteFailure& c : cases) {
        const ProcessResult r = Run(c.args, c.env, c.stdoutPath);
        EXPECT_EQ(r.exitCode, 1) << c.line;
        // Only the end is compared, since a run without --headless may print its warning about the
        // display first.
        EXPECT_TRUE(r.err.ends_with(c.line)) << r.err;
    }
}

TEST_F(AppProcess, LogFileReceivesTheLog) {
    const std::string log = File("run.log").string();
    // Started without --headless on purpose: the fallback warning then gives the log a known line
    // to look for.
    const ProcessResult r = Run({"--frames", "5", "--log", log});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadAll(log).find("[warning] No display found: running headless"), std::string::npos)
        << ReadAll(log);
}

}  // namespace
