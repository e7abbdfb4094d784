// The file log sink.
#include "platform/FileSink.h"

#include <regex>

#include "platform/TempDir.h"
#include "testkit/SceneFixture.h"

namespace suds::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Gives each test its own temporary folder beside the engine and captured log of SceneFixture, so
// log files never meet those of another test.
class FileSinkTest : public test::SceneFixture {
protected:
    test::TempDir dir;
};

TEST_F(FileSinkTest, AppendsOneTimestampedLinePerEntryAfterWhatWasThere) {
    fs::path path = dir / "logs" / "suds.log";
    fs::create_directories(path.parent_path());
    WriteFile(path, "earlier run\n");
    auto sink = FileSink::Open(path);
    ASSERT_TRUE(sink);
    engine->log.AddSink(sink);
    LogWarning("Gorvan is not initialized");
    LogInfo("two\nlines\r");
    // The test's reference goes first and ClearSinks then drops the log's, so the sink is let go
    // before its file is read back.
    sink.reset();
    engine->log.ClearSinks();

    std::string text = ReadFile(path);
    // Four backslashes here match one in the file: a line break inside an entry is written as
    // backslash and n, which keeps one entry on one line.
    const std::regex expected(
        "earlier run\n"
        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z \\[warning\\] Gorvan is not initialized\n"
        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z \\[info\\] two\\\\nlines\\\\r\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(FileSinkTest, CreatesItsFolderAndReportsAPathItCannotOpen) {
    EXPECT_TRUE(FileSink::Open(dir / "new" / "folder" / "suds.log"));
    EXPECT_TRUE(fs::exists(dir / "new" / "folder" / "suds.log"));
    EXPECT_FALSE(FileSink::Open(dir.path()));  // a folder is not a log file
    EXPECT_TRUE(Logged("Log: cannot open"));
}

}  // namespace
}  // namespace suds::platform
