// The command line parser: good command lines and the one-line errors of bad ones.
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "platform/SqlitePrefs.h"
#include "platform/TempDir.h"

namespace suds::app {
namespace {

// Tests the command line in two steps, without starting the game. ParseCommandLine turns arguments
// into options or a one-line error, and is checked with good command lines, with a table of bad
// ones and against the registered scenes. CheckNamedFiles then takes options that parsed well and
// compares the named files with each other and with the disk, returning an empty string when it
// accepts them. The file tests build real files and links in a temporary folder, and also check
// that checking leaves the disk as it was.
TEST(CommandLine, EmptyGivesTheDefaults) {
    const CommandLineResult r = ParseCommandLine({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seed);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_TRUE(r.options.scene.empty());
}

TEST(CommandLine, ReadsEveryOption) {
    // Mixes the two ways to give a value, "--log=run.log" and "--frames 600". The seed is the
    // largest unsigned 64-bit number, which a parser going through a signed type or a double would
    // lose.
    const CommandLineResult r =
        ParseCommandLine({"--headless", "--frames", "600", "--seed", "18446744073709551615", "--prefs",
                          "p.db", "--log=run.log", "--scene", "Level 3", "--record", "run.rec", "--size",
                          "720x1280", "--stats", "--digest", "--autoplay-seed", "9"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    // The suffix is needed because the number does not fit a signed 64-bit integer.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.prefsPath, "p.db");
    EXPECT_EQ(o.logPath, "run.log");
    EXPECT_EQ(o.scene, "Level 3");
    EXPECT_EQ(o.recordPath, "run.rec");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.stats);
    EXPECT_TRUE(o.digest);
    EXPECT_EQ(o.autoplaySeed, 9u);
}

TEST(CommandLine, ScreenshotAndReplayWithTheirCompanions) {
    const CommandLineResult shot = ParseCommandLine({"--frames", "3", "--screenshot", "out.png"});
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.options.screenshotPath, "out.png");
    // A replay brings its own seed, scene and size, and options for those are refused. --frames
    // and --digest stay allowed, since they only say how far to play and what to print.
    const CommandLineResult replay = ParseCommandLine({"--replay", "run.rec", "--frames", "10", "--digest"});
    ASSERT_TRUE(replay.ok()) << replay.error;
    EXPECT_EQ(replay.options.replayPath, "run.rec");
}

TEST(CommandLine, HelpWinsOverEverythingAfterIt) {
    // --screenshot without --frames is an error by itself, so success here shows that what follows
    // --help is not held against the command line.
    const CommandLineResult r = ParseCommandLine({"--help", "--screenshot", "x.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.help);
    EXPECT_NE(UsageText().find("--replay FILE"), std::string::npos);
    // --autoplay-seed is accepted by the parser but is left out of the help text.
    EXPECT_EQ(UsageText().find("--autoplay-seed"), std::string::npos);
}

TEST(CommandLine, HelpNamesEverySceneThatStarts) {
    // The names listed under --scene, up to the next option; each group starts with its title.
    const std::string usage = UsageText();
    // Starts on the line after the one with "--scene NAME". The text taken below ends at "
    // --record", so --record has to stay the next option in the help, with its indent of two
    // spaces.
    const size_t from = usage.find('\n', usage.find("--scene NAME")) + 1;
    std::string listed = usage.substr(from, usage.find("  --record", from) - from);
    for (const char* title : {"the game:", "modes and designer scenes:"}) {
        const size_t at = listed.find(title);
        ASSERT_NE(at, std::string::npos) << title;
        // A comma takes the place of the title so that the last name of one group does not run
        // into the first of the next: "Boot\n modes and designer scenes: Arcade Idle" becomes
        // "Boot\n , Arcade Idle", which splits into two names.
        listed.replace(at, std::strlen(title), ",");
    }
    std::vector<std::string> names;
    size_t start = 0;
    while (start < listed.size()) {
        size_t end = listed.find(',', start);
        // The last name has no comma after it, so it runs to the end of the text.
        if (end == std::string::npos) end = listed.size();
        std::string n = listed.substr(start, end - start);
        // Trims spaces and line breaks on both sides, as the list wraps over several lines. A
        // piece of blanks only is erased whole here, and the next line then has nothing left to
        // remove.
        n.erase(0, n.find_first_not_of(" \n"));
        n.erase(n.find_last_not_of(" \n") + 1);
        // Empty pieces come from the commas that replaced the titles and are not names.
        if (!n.empty()) names.push_back(n);
        start = end + 1;
    }
    Engine engine;
    content::RegisterScenes(engine);
    // Compares the order as well as the names, so the help must list the scenes in the order the
    // engine returns them.
    EXPECT_EQ(names, engine.scenes.AllSceneNames());
    // Names that must be there in any case: two lists that lack the same scene would still be
    // equal.
    for (const char* needed : {"Level 1", "FillTheFridge", "Runner Merge", "Soap Workshop"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
}

TEST(CommandLine, ReadsTheStudyKnobs) {
    const CommandLineResult r =
        ParseCommandLine({"--headless", "--autoplay", "10", "--strategy", "knife-first", "--skill=none",
                          "--set", "CutRate.InitialPrice=80", "--set", "level_03.dishes[0].cleaningCount=2",
                          "--autoplay-out", "rows.jsonl"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.botStyle, (BotStyle{BotStrategy::KnifeFirst, BotSkill::None}));
    // Every --set counts, in order.
    ASSERT_EQ(o.overrides.size(), 2u);
    // An override is split into asset, field and value, and the value stays text. The asset ends
    // at the first dot, so "level_03.dishes[0].cleaningCount=2" gives "level_03",
    // "dishes[0].cleaningCount" and "2".
    EXPECT_EQ(o.overrides[0], (content::AssetOverride{"CutRate", "InitialPrice", "80"}));
    EXPECT_EQ(o.overrides[1], (content::AssetOverride{"level_03", "dishes[0].cleaningCount", "2"}));
    EXPECT_EQ(o.autoplayOutPath, "rows.jsonl");
    // Without the knobs the bot plays as it always has.
    const CommandLineResult plain = ParseCommandLine({"--headless", "--autoplay", "3"});
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.options.botStyle, (BotStyle{BotStrategy::Greedy, BotSkill::Full}));
    // Tells a style that was asked for from the same style used by default; the values alone could
    // not show the difference.
    EXPECT_FALSE(plain.options.botStyleGiven);
}

// `error` is the full message without a newline; the executable's own tests expect the newline
// after it.
struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

// Holds no state of its own: it only makes each entry of the table below a separate test.
class CommandLineRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineRefuses, WithOneLineNamingTheProblem) {
    const CommandLineResult r = ParseCommandLine(GetParam().args);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, GetParam().error);
    // One printable line whatever the arguments hold: no byte a terminal would act on.
    for (unsigned char c : r.error) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << static_cast<int>(c);
}

// Each entry is a command line with its exact error. Several sit just past a limit:
// 18446744073709551616 is one more than the largest seed, and a width of 10 is below the least
// side of 64. In the escaping entries, valid UTF-8 text such as "caf\xc3\xa9" is echoed as it is,
// while the control character \xc2\x9b and the stray byte \xff are written out as escapes. The
// literal "lev\xc2\x9b" is split before "1" because a hex escape would take the digit as part of
// itself.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefuses,
    ::testing::Values(
        BadCase{{"--fast"}, "suds: unknown option '--fast'"},
        BadCase{{"--fast=1"}, "suds: unknown option '--fast'"},
        BadCase{{"level1"}, "suds: unexpected argument 'level1' (try --help)"},
        BadCase{{"--frames", "x"}, "suds: --frames needs a positive whole number, got 'x'"},
        BadCase{{"--frames", "0"}, "suds: --frames needs a positive whole number, got '0'"},
        BadCase{{"--frames", "-5"}, "suds: --frames needs a positive whole number, got '-5'"},
        BadCase{{"--frames", "12.5"}, "suds: --frames needs a positive whole number, got '12.5'"},
        BadCase{{"--frames", "99999999999"},
                "suds: --frames needs a positive whole number, got '99999999999'"},
        BadCase{{"--frames"}, "suds: --frames needs a value"},
        BadCase{{"--seed", "-1"},
                "suds: --seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        BadCase{
            {"--seed", "18446744073709551616"},
            "suds: --seed needs a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        BadCase{{"--size", "540"},
                "suds: --size needs WIDTHxHEIGHT with sides from 64 to 8192 (e.g. 540x960), got '540'"},
        BadCase{{"--size", "10x960"},
                "suds: --size needs WIDTHxHEIGHT with sides from 64 to 8192 (e.g. 540x960), got '10x960'"},
        BadCase{{"--size", "540x"},
                "suds: --size needs WIDTHxHEIGHT with sides from 64 to 8192 (e.g. 540x960), got '540x'"},
        BadCase{{"--log", ""}, "suds: --log needs a file path, got ''"},
        BadCase{{"--scene="}, "suds: --scene needs a scene name, got ''"},
        BadCase{{"--headless=yes"}, "suds: --headless takes no value, got 'yes'"},
        BadCase{{"--record", "a", "--replay", "b"}, "suds: --record and --replay cannot be used together"},
        BadCase{{"--replay", "b", "--seed", "3"},
                "suds: --seed cannot be used with --replay: the replay file holds its seed"},
        BadCase{{"--replay", "b", "--scene", "Boot"},
                "suds: --scene cannot be used with --replay: the replay file holds its scene"},
        BadCase{{"--replay", "b", "--size", "100x100"},
                "suds: --size cannot be used with --replay: the replay file holds its screen size"},
        BadCase{{"--screenshot", "a.png"}, "suds: --screenshot needs --frames N (the frame to capture)"},
        BadCase{{"--headless", "--frames", "2", "--screenshot", "a.png"},
                "suds: --screenshot cannot be used with --headless: it needs the window"},
        // Echoed arguments are escaped: newlines, terminal escapes, 8-bit controls, quotes.
        BadCase{{"--fast\n\x1b[2J"}, "suds: unknown option '--fast\\n\\x1b[2J'"},
        BadCase{{"--frames", "1\r\a\t"}, "suds: --frames needs a positive whole number, got '1\\r\\x07\\t'"},
        BadCase{{"lev\xc2\x9b"
                 "1"},
                "suds: unexpected argument 'lev\\xc2\\x9b1' (try --help)"},
        BadCase{{"it's\xff"}, "suds: unexpected argument 'it\\'s\\xff' (try --help)"},
        BadCase{{"caf\xc3\xa9"}, "suds: unexpected argument 'caf\xc3\xa9' (try --help)"},
        // The study knobs.
        BadCase{{"--headless", "--autoplay", "2", "--strategy", "cheap"},
                "suds: --strategy needs one of greedy, knife-first, saver, none, got 'cheap'"},
        BadCase{{"--headless", "--autoplay", "2", "--skill", "half"},
                "suds: --skill needs one of full, none, got 'half'"},
        BadCase{{"--set", "CutRate=80"},
                "suds: --set 'CutRate=80' is not a designer value (NAME.FIELD=VALUE, e.g. "
                "CutRate.InitialPrice=80)"},
        BadCase{{"--set", "CutRate.InitialPrice"},
                "suds: --set 'CutRate.InitialPrice' is not a designer value (NAME.FIELD=VALUE, e.g. "
                "CutRate.InitialPrice=80)"},
        BadCase{{"--set", "level_03.dishes[x].d=1"},
                "suds: --set 'level_03.dishes[x].d=1' has a field that is not keys and [indexes] "
                "(NAME.FIELD=VALUE, e.g. CutRate.InitialPrice=80)"},
        BadCase{{"--set", "CutRate.InitialPrice="},
                "suds: --set 'CutRate.InitialPrice=' has no value after '=' (NAME.FIELD=VALUE, e.g. "
                "CutRate.InitialPrice=80)"},
        BadCase{{"--headless", "--strategy", "saver"}, "suds: --strategy and --skill need --autoplay N"},
        BadCase{{"--headless", "--autoplay-out", "x.jsonl"}, "suds: --autoplay-out needs --autoplay N"},
        BadCase{{"--replay", "b", "--skill", "none"},
                "suds: --strategy and --skill cannot be used with --replay: the replay file holds them"},
        BadCase{{"--replay", "b", "--set", "CutRate.InitialPrice=1"},
                "suds: --set cannot be used with --replay: the replay file holds its values"}));

// Files named on the command line are checked against the disk before the run touches any.
TEST(CommandLine, NamedFilesThatWouldBeOverwrittenAreRefusedUntouched) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string d = dir.path().string();
    // A recording of one header line. Its content is compared again at the end, so a check that
    // wrote to it would show.
    test::WriteFile(dir / "run.rec", "suds-replay 1 seed=7 scene=Boot size=540x960\n");
    test::WriteFile(dir / "notes.txt", "not a store");
    // Needed for the path "sub/../x", which must be recognized as the same file as "x".
    fs::create_directory(dir / "sub");
    // A second name for the recording: logging to the link would overwrite the file being
    // replayed.
    fs::create_symlink(dir / "run.rec", dir / "link.rec");
    platform::SqlitePrefs::Open(dir / "prefs.db")->Save();  // a store of ours, reused each run
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    // The message names the options in a fixed order, not in the order given: "--record x --prefs
    // x" still reports "--prefs and --record". The path shown is that of the option named second,
    // as it was typed. A store that does not exist yet is accepted, but an existing file that is
    // not a database is refused, whatever its name.
    const Case cases[] = {
        {{"--prefs", d + "/prefs.db", "--record", d + "/new.rec", "--log", d + "/run.log"}, ""},
        {{"--prefs", d + "/fresh.db"}, ""},
        {{"--record", d + "/x", "--prefs", d + "/x"},
         "suds: --prefs and --record name the same file '" + d + "/x'"},
        {{"--record", d + "/x", "--log", d + "/sub/../x"},
         "suds: --log and --record name the same file '" + d + "/x'"},
        {{"--headless", "--replay", d + "/run.rec", "--log", d + "/link.rec"},
         "suds: --log and --replay name the same file '" + d + "/run.rec'"},
        {{"--prefs", d + "/run.rec"},
         "suds: --prefs '" + d +
             "/run.rec' is not a preferences file (it is not an SQLite database); "
             "refusing to replace it"},
        {{"--prefs", d + "/notes.txt"},
         "suds: --prefs '" + d +
             "/notes.txt' is not a preferences file (it is not an SQLite database); "
             "refusing to replace it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CommandLineResult parsed = ParseCommandLine(c.args);
        // These command lines are all well formed, so the parser has to accept them; the conflicts
        // are found only by the next call.
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(CheckNamedFiles(parsed.options), c.error);
    }
    // Nothing was created, moved or changed by checking.
    EXPECT_EQ(test::ReadFile(dir / "run.rec"), "suds-replay 1 seed=7 scene=Boot size=540x960\n");
    EXPECT_EQ(test::ReadFile(dir / "notes.txt"), "not a store");
    // Neither a refused path nor an accepted new one may be created by the check.
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_FALSE(fs::exists(dir / "fresh.db"));
    // The five entries are run.rec, notes.txt, sub, link.rec and prefs.db. A journal file left
    // beside the store, or any temporary file, would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 5);
}

// Links to files that do not exist yet, and the journal files beside a store, are the files they
// will be once the run writes them.
TEST(CommandLine, LinksToMissingFilesAndTheStoresSideFilesCountAsTheFilesTheyReach) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string d = dir.path().string();
    fs::create_directories(dir / "sub" / "deeper");
    // A relative link is resolved from the folder that holds it, so "../x.db" in sub means x.db in
    // the test folder. That file does not exist, which leaves the link dangling.
    fs::create_symlink("../x.db", dir / "sub" / "link.db");
    // Reaches the missing x.db in two steps, through sub/link.db, so following a single link is
    // not enough.
    fs::create_symlink("sub/link.db", dir / "chain.db");
    // Two folders up from sub/deeper is the test folder, so this log is really p.db-wal, a side
    // file of the store p.db.
    fs::create_symlink("../../p.db-wal", dir / "sub" / "deeper" / "wal.log");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // SQLite keeps its side files beside the database under the same name with -wal, -shm or
    // -journal added, and a log or recording there would collide with the store. Through
    // sub/link.db the store is really x.db, so x.db-journal is refused and sub/link.db is shown as
    // typed. The last case is accepted: p.db-wal.txt has a different ending, and sub/p.db-wal lies
    // in another folder than p.db.
    const Case cases[] = {
        {{"--record", d + "/x.db", "--prefs", d + "/sub/link.db"},
         "suds: --prefs and --record name the same file '" + d + "/x.db'"},
        {{"--prefs", d + "/chain.db", "--log", d + "/sub/deeper/../../x.db"},
         "suds: --prefs and --log name the same file '" + d + "/sub/deeper/../../x.db'"},
        {{"--log", d + "/p.db-wal", "--prefs", d + "/p.db"},
         "suds: --log '" + d + "/p.db-wal' is a file of the --prefs store '" + d + "/p.db'"},
        {{"--prefs", d + "/p.db", "--record", d + "/p.db-shm"},
         "suds: --record '" + d + "/p.db-shm' is a file of the --prefs store '" + d + "/p.db'"},
        {{"--prefs", d + "/p.db", "--log", d + "/sub/deeper/wal.log"},
         "suds: --log '" + d + "/sub/deeper/wal.log' is a file of the --prefs store '" + d + "/p.db'"},
        // A store reached through a link keeps its side files beside its real file.
        {{"--prefs", d + "/sub/link.db", "--log", d + "/x.db-journal"},
         "suds: --log '" + d + "/x.db-journal' is a file of the --prefs store '" + d + "/sub/link.db'"},
        {{"--prefs", d + "/p.db", "--log", d + "/p.db-wal.txt", "--record", d + "/sub/p.db-wal"}, ""},
    };
    for (const Case& c : cases) {
        // Both paths go into the trace, because several cases share one of them.
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        const CommandLineResult parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(CheckNamedFiles(parsed.options), c.error);
    }
    // Following the links to x.db must not bring the missing file into being.
    EXPECT_FALSE(fs::exists(dir / "x.db"));
}

}  // namespace
}  // namespace suds::app
