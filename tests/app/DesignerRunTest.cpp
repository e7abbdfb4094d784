// The game with a designer's asset folder: a refused file ends the run with its message, and the
// level maps are written without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "testkit/AppProcess.h"

namespace {

namespace fs = std::filesystem;
using suds::test::ProcessResult;

// Runs the game against a private copy of the asset folder and judges it by exit code, output, log
// and written files. Each test gets a fresh fixture, so its copy starts out as shipped; Edit then
// changes one piece of text in it and Run starts the game with the test's folder. The game sees
// the copy only where a test names it on the command line. The fixture is built once per test, not
// once per case, so loops that edit files must restore them themselves.
class DesignerRun : public ::testing::Test {
protected:
    // folder_ is declared further down, but members are constructed before this body runs, so
    // Assets() already has a path. Without the recursive option, subfolders such as levels would
    // be left out.
    DesignerRun() { fs::copy(SUDS_ASSET_DIR, Assets(), fs::copy_options::recursive); }
    fs::path Assets() const { return folder_.File("assets"); }
    // Replaces the first match only. A missing match fails the test here, so a changed asset
    // cannot leave a case running on an unedited file.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const std::string text = suds::test::ReadAll(Assets() / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        std::ofstream(Assets() / file, std::ios::trunc)
            << text.substr(0, at) + to + text.substr(at + from.size());
    }
    ProcessResult Run(std::vector<std::string> args) const {
        return suds::test::RunGame(folder_, std::move(args));
    }

    suds::test::TestFolder folder_{"suds_designer"};
};

TEST_F(DesignerRun, ARefusedContentFileEndsTheRunWithItsMessage) {
    struct Case {
        std::string file, from, to, message;
    };
    // The first edit stays valid JSON, so the error can name a field; the second breaks the
    // syntax, so it gives a position, which shifts if lines above it in variables.json change.
    const Case cases[] = {
        {"levels/level_01.json", R"("rows": 5)", R"("rowz": 5)",
         ": end.rowz: expected no such field (misspelt?)"},
        {"variables.json", R"("bandSpeed": {)", R"("bandSpeed": {{)", ": line 9, column 19: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::copy_file(SUDS_ASSET_DIR + ("/" + c.file), Assets() / c.file,
                      fs::copy_options::overwrite_existing);
        Edit(c.file, c.from, c.to);
        const ProcessResult r = Run({"--headless", "--autoplay", "1", "--assets", Assets().string()});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("suds: " + (Assets() / c.file).string() + c.message), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("levels_played"), std::string::npos) << r.out;
        // The copy at the top of the loop restores only that case's own file, so without this the
        // broken level would still be there when variables.json is tried.
        fs::copy_file(SUDS_ASSET_DIR + ("/" + c.file), Assets() / c.file,
                      fs::copy_options::overwrite_existing);
    }
}

// A watched headless run plays in real time: a save during it is read again, a broken one is
// refused and the run plays on.
TEST_F(DesignerRun, AWatchedRunReadsASaveWhileItPlays) {
    struct Case {
        std::string to, logged;
    };
    // Both cases turn the amount 10 into 31; the quotes alone make the second a string, which is
    // refused.
    const Case cases[] = {
        {R"("kind": "CutArea", "amount": 31)", "Assets: levels/level_01.json reloaded"},
        {R"("kind": "CutArea", "amount": "31")", "level_01.json: gates[0].amount: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fs::copy_file(SUDS_ASSET_DIR + std::string("/levels/level_01.json"),
                      Assets() / "levels/level_01.json", fs::copy_options::overwrite_existing);
        const fs::path log = folder_.File("watch.log");
        // A log left from the previous case would already hold "Watching" and end the wait below
        // too soon.
        fs::remove(log);
        ProcessResult r;
        // Run returns only when the game has ended, so it needs its own thread while this one
        // edits. r must not be read before the join.
        std::thread game([&] {
            r = Run({"--headless", "--watch", "--frames", "240", "--assets", Assets().string(), "--log",
                     log.string()});
        });
        // Waits at most 500 times 10 ms, about five seconds. An edit made sooner could be read as
        // the starting content, with no reload to log.
        for (int i = 0; i < 500 && suds::test::ReadAll(log).find("Watching") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Edit("levels/level_01.json", R"("kind": "CutArea", "amount": 10)", c.to);
        game.join();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(suds::test::ReadAll(log).find(c.logged), std::string::npos) << suds::test::ReadAll(log);
    }
}

TEST_F(DesignerRun, TheShippedFolderGivenByNamePlaysAsTheDefault) {
    const ProcessResult named =
        Run({"--headless", "--frames", "120", "--digest", "--assets", Assets().string()});
    const ProcessResult plain = Run({"--headless", "--frames", "120", "--digest"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, plain.out);
}

TEST_F(DesignerRun, BadDesignerCommandLinesAreUsageErrors) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--assets", folder_.File("none").string()}, "is not a folder"},
        {{"--level-map", "1"}, "--level-map needs --out"},
        {{"--out", "x.png"}, "--out goes with --level-map"},
        {{"--level-map", "0", "--out", folder_.File("m.png").string()},
         "--level-map needs a level number from 1"},
    };
    for (const auto& [args, line] : cases) {
        const ProcessResult r = Run(args);
        // 2 stands for a wrong command line; refused content ends with 1.
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    }
}

TEST_F(DesignerRun, LevelMapsAreWrittenForOneLevelAFileAndAll) {
    const fs::path one = folder_.File("one.png");
    // Without --assets this draws from the default folder, yet it is compared below with a map
    // from the copy. They can match only while the copy is unedited, so the edit comes last.
    EXPECT_EQ(Run({"--level-map", "2", "--out", one.string()}).exitCode, 0);
    const fs::path byPath = folder_.File("path.png");
    EXPECT_EQ(
        Run({"--level-map", (Assets() / "levels/level_03.json").string(), "--out", byPath.string()}).exitCode,
        0);
    const fs::path all = folder_.File("maps");
    const ProcessResult r = Run({"--level-map", "all", "--out", all.string(), "--assets", Assets().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A PNG file starts with a byte that is no letter, then "PNG", hence the offset of 1.
    for (const fs::path& png :
         {one, byPath, all / "level_01.png", all / "level_08.png", all / "contact_sheet.png"})
        EXPECT_EQ(suds::test::ReadAll(png).substr(1, 3), "PNG") << png;
    // The same level drawn twice is the same file.
    EXPECT_EQ(suds::test::ReadAll(one), suds::test::ReadAll(all / "level_02.png"));

    Edit("levels/level_04.json", R"("rows")", R"("rowz")");
    EXPECT_EQ(
        Run({"--level-map", "4", "--out", folder_.File("bad.png").string(), "--assets", Assets().string()})
            .exitCode,
        1);
}

}  // namespace
