// Every content loader refuses what it does not know, says where a JSON file stops being JSON,
// escapes what it echoes of a file and never waits on a file that is no regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/AssetFolder.h"
#include "content/FridgeLayout.h"
#include "content/IdleLayout.h"
#include "content/LevelLayout.h"
#include "content/MergeLayout.h"
#include "content/SoapRecipes.h"
#include "content/VariablesLoader.h"

using namespace suds;
using namespace suds::content;

namespace {

namespace fs = std::filesystem;
using Parser = std::function<bool(const std::string& text, std::string* error)>;

// Reads the whole file as it stands. A file that cannot be opened comes back as empty text, and
// the Replace applied to it then fails its own expectation, so a missing asset shows up in the
// test output.
std::string Shipped(const std::string& file) {
    std::ifstream in(AssetFolder().Path(file));
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Changes the first occurrence only, which is why the expected messages point at index 0, as in
// gates[0] or drawers[0]. Text without `from` is returned unchanged after a recorded failure.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The loaders return different layout types. This reduces each result to whether it holds a value,
// so one table can drive them all. The name is captured by value because the parser outlives the
// call that made it.
template <class Loader>
Parser ParserOf(const std::string& name) {
    return [name](const std::string& text, std::string* error) {
        return Loader::Parse(text, name, error).has_value();
    };
}

struct Case {
    const char* what;
    Parser parse;
    std::string text;
    std::string message;  // the start of the error
};

TEST(StrictLoaders, MisspeltFieldsBadJsonAndEarlyObstaclesAreRefusedWithTheirPlace) {
    // Several cases start from this text. Replace takes its text by value, so each one edits its
    // own copy.
    const std::string level = Shipped(AssetFolder::LevelFile(1));
    const std::vector<Case> cases = {
        {"level", ParserOf<LevelLayout>("l.json"), Replace(level, R"("rows")", R"("rowz")"),
         "l.json: end.rowz: expected no such field (misspelt?)"},
        {"level gate", ParserOf<LevelLayout>("l.json"),
         Replace(level, R"("kind": "CutArea")", R"("knid": "CutArea")"),
         "l.json: gates[0].knid: expected no such field (misspelt?)"},
        {"fridge", ParserOf<FridgeLayout>("f.json"),
         Replace(Shipped(AssetFolder::kFridge), R"("covers")", R"("cover")"),
         "f.json: drawers[0].cover: expected no such field (misspelt?)"},
        {"idle", ParserOf<IdleLayout>("i.json"),
         Replace(Shipped(AssetFolder::kIdle), R"("zoneSize")", R"("zoneSise")"),
         "i.json: zoneSise: expected no such field (misspelt?)"},
        {"merge", ParserOf<MergeLayout>("m.json"),
         Replace(Shipped(AssetFolder::kMerge), R"("gameSpeed")", R"("gamespeed")"),
         "m.json: clicker.gamespeed: expected no such field (misspelt?)"},
        {"soaps", ParserOf<SoapRecipes>("s.json"),
         Replace(Shipped(AssetFolder::kSoaps), R"("splitCount")", R"("splitcount")"),
         "s.json: soaps[0].splitcount: expected no such field (misspelt?)"},
        {"variables", ParserOf<VariablesLoader>("v.json"),
         Replace(Shipped(AssetFolder::kVariables), R"("soapColors")", R"("soapColours")"),
         "v.json: field \"settings.soapColours\": expected no such field (misspelt?)"},
        {"syntax", ParserOf<LevelLayout>("l.json"), "{\n  \"tutorial\": true,\n  \"track\": {,\n}",
         "l.json: line 3, column 13: not valid JSON (syntax error while parsing object key"},
        {"syntax in variables", ParserOf<VariablesLoader>("v.json"), "{\"about\": \"a\"\n\"x\"}",
         "v.json: line 2, column 3: not valid JSON"},
        {"obstacle at the start", ParserOf<LevelLayout>("l.json"),
         Replace(level, R"({"d": 37.8, "x": 1.1)", R"({"d": 0.5, "x": 1.1)"),
         "l.json: obstacles[0].d: expected a distance above 0.5 (the runner starts at 0)"},
        {"key with escapes", ParserOf<FridgeLayout>("f.json"),
         Replace(Shipped(AssetFolder::kFridge), R"("boxModels")", "\"\\u001b[2J\\nx\""),
         "f.json: \\x1b[2J\\nx: expected no such field (misspelt?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(c.parse(c.text, &error));
        // Searching backwards from position 0 can only match there, so this asks whether the error
        // starts with the message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // No raw escape character or line break may reach the message, whichever case produced it.
        EXPECT_EQ(error.find_first_of("\x1b\n"), std::string::npos) << error;
    }
    // Just past the start is a place an obstacle may have.
    std::string error;
    // The limit itself is excluded: 0.5 is refused in the table above, 0.6 passes here.
    EXPECT_TRUE(LevelLayout::Parse(Replace(level, R"({"d": 37.8, "x": 1.1)", R"({"d": 0.6, "x": 1.1)"),
                                   "l.json", &error))
        << error;
}

TEST(StrictLoaders, APipeInPlaceOfAContentFileIsRefusedWithoutWaiting) {
    // The process id keeps test runs going on at the same time from sharing one pipe.
    const fs::path fifo = fs::temp_directory_path() / ("suds_fifo_" + std::to_string(::getpid()) + ".json");
    // mkfifo fails when the path exists, so a pipe left by an interrupted run has to go first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string problem;
    // Nobody writes to the pipe: a loader that opened it for reading would wait for ever here.
    EXPECT_FALSE(LevelLayout::Load(fifo.string(), &problem));
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    std::string error;
    // LoadChecked reports the failure to its caller, whereas Load answers a bad file with the
    // built-in defaults.
    EXPECT_FALSE(VariablesLoader::LoadChecked(fifo.string(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    fs::remove(fifo);
}

}  // namespace
