// The local analytics backend: the events file and the remote settings file.
#include "platform/LocalAnalytics.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/TempDir.h"
#include "testkit/SceneFixture.h"

namespace suds::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Runs the analytics backend against files in a temporary folder, with a clock the test sets by
// hand. A test takes Options, changes a path or plants a settings file, and only then builds
// LocalAnalytics from them. What the backend wrote is read back through EventLines, and what it
// complained about is found in the captured log. The options must be complete before the backend
// is built, since it is constructed from them.
class LocalAnalyticsTest : public test::SceneFixture {
protected:
    LocalAnalyticsOptions Options(bool present = true) {
        LocalAnalyticsOptions o = LocalAnalyticsOptions::BesidePrefs(dir / "prefs.db");
        o.present = present;
        // The clock reads now through this at each call, so a test moves time by assigning now
        // even after the backend exists. The backend must not outlive the fixture.
        o.clock = [this] { return now; };
        return o;
    }

    std::vector<nlohmann::json> EventLines(const fs::path& path) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadFile(path));
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, a broken line becomes a discarded value instead of a
            // throw, and then fails the comparison with the expected event.
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        return lines;
    }

    test::TempDir dir;
    double now = 0;
};

TEST_F(LocalAnalyticsTest, OptionsBesidePrefsNameBothFilesInItsFolder) {
    auto o = LocalAnalyticsOptions::BesidePrefs("/data/suds/prefs.db");
    EXPECT_EQ(o.eventsPath, fs::path("/data/suds/analytics-events.jsonl"));
    EXPECT_EQ(o.remoteSettingsPath, fs::path("/data/suds/remote-settings.json"));
}

TEST_F(LocalAnalyticsTest, LevelEventsAreAppendedAsJsonLines) {
    auto options = Options();
    options.eventsPath = dir / "sub" / "events.jsonl";
    fs::create_directories(dir / "sub");
    // This line is planted before the backend exists. It must still be first afterwards, which
    // shows that events are appended and the file is not started anew: one old line and three new
    // ones make four.
    WriteFile(options.eventsPath, "{\"event\":\"level_started\",\"level\":1,\"time\":0}\n");
    LocalAnalytics analytics(options);
    EXPECT_TRUE(analytics.IsPresent());
    now = 1.5;
    analytics.LevelCompleted(7);
    now = 2.25;
    analytics.LevelStarted(8);
    analytics.LevelFailed(8);

    auto lines = EventLines(options.eventsPath);
    // This has to be an ASSERT, because the loop below indexes expected by the number of lines
    // found.
    ASSERT_EQ(lines.size(), 4u);
    const nlohmann::json expected[] = {
        {{"event", "level_started"}, {"level", 1}, {"time", 0}},
        {{"event", "level_completed"}, {"level", 7}, {"time", 1.5}},
        {{"event", "level_started"}, {"level", 8}, {"time", 2.25}},
        {{"event", "level_failed"}, {"level", 8}, {"time", 2.25}},
    };
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(LocalAnalyticsTest, WithoutTheServiceNothingIsWrittenAndRemoteSettingsAnswerDefaults) {
    auto options = Options(/*present=*/false);
    // The file holds values that differ from the defaults asked for below, so reading it by
    // mistake would show as 30 or true.
    WriteFile(options.remoteSettingsPath, R"({"interstitial_wait_time": 30, "show_economy_button": true})");
    LocalAnalytics analytics(options);
    EXPECT_FALSE(analytics.IsPresent());
    analytics.LevelStarted(1);
    analytics.LevelFailed(1);
    EXPECT_FALSE(fs::exists(options.eventsPath));
    EXPECT_EQ(analytics.RemoteInt("interstitial_wait_time", 120), 120);
    EXPECT_FALSE(analytics.RemoteBool("show_economy_button", false));
}

TEST_F(LocalAnalyticsTest, AnUnwritableEventsFileIsReportedOncePerFailingStretch) {
    auto options = Options();
    WriteFile(dir / "blocker", "");
    options.eventsPath = dir / "blocker" / "events.jsonl";  // its folder is a file
    LocalAnalytics analytics(options);
    // Three writes fail with no success between them, so they form a single failing stretch and
    // give one warning.
    for (int level = 1; level <= 3; ++level) analytics.LevelStarted(level);
    int warnings = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // its true or false is added as 1 or 0.
    for (auto& l : logged().lines) warnings += l.text.rfind("Analytics: cannot write", 0) == 0;
    EXPECT_EQ(warnings, 1);
}

TEST_F(LocalAnalyticsTest, RemoteSettingsAnswerTheFileOrTheCallersDefault) {
    struct Case {
        const char* file;  // null: no file at all
        int waitTime;      // asked with default 120
        bool economy;      // asked with default false
        bool startsAt5;    // "interstitial_start_level" asked with default 1 answers 5
        int errors;
    };
    // A number counts as an int when it is whole and fits: 90.0 answers 90 and -7 passes, but 5.5
    // and 3000000000, which is above the int maximum of 2147483647, answer the default. Text and
    // numbers are not converted to bool or int. A value of the wrong type is no error; only a file
    // that is not a JSON object is.
    const Case cases[] = {
        {R"({"interstitial_wait_time": 90, "show_economy_button": true, "interstitial_start_level": 5})", 90,
         true, true, 0},
        {R"({"interstitial_wait_time": 90.0, "interstitial_start_level": 5.0})", 90, false, true, 0},
        {R"({"show_economy_button": false})", 120, false, false, 0},
        {R"({"interstitial_wait_time": "90", "show_economy_button": 1, "interstitial_start_level": 5.5})",
         120, false, false, 0},
        {R"({"interstitial_wait_time": 3000000000, "show_economy_button": "true"})", 120, false, false, 0},
        {R"({"interstitial_wait_time": -7, "show_economy_button": null})", -7, false, false, 0},
        {R"({"interstitial_wait_time": 90, )", 120, false, false, 1},
        {R"([90, true])", 120, false, false, 1},
        {"", 120, false, false, 1},
        {nullptr, 120, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        auto options = Options();
        // The cases share one folder, so without this the case with no file would read the one
        // left by the case before it.
        fs::remove(options.remoteSettingsPath);
        if (c.file) WriteFile(options.remoteSettingsPath, c.file);
        // A fresh sink for each case keeps earlier errors out of the count. It is in place before
        // the backend is built, so an error is caught whether it comes on construction or on the
        // first question.
        engine->log.ClearSinks();
        auto sink = std::make_shared<CaptureSink>();
        engine->log.AddSink(sink);
        LocalAnalytics analytics(options);
        // Asked twice: a malformed file is still reported only once.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(analytics.RemoteInt("interstitial_wait_time", 120), c.waitTime);
            EXPECT_EQ(analytics.RemoteBool("show_economy_button", false), c.economy);
            EXPECT_EQ(analytics.RemoteInt("interstitial_start_level", 1), c.startsAt5 ? 5 : 1);
            // No file in the table has this key, so the default must come through whatever else
            // the file holds.
            EXPECT_TRUE(analytics.RemoteBool("missing", true));
        }
        int errors = 0;
        for (auto& l : sink->lines) errors += l.level == LogLevel::Error;
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(LocalAnalyticsTest, RemoteSettingsAreReadOncePerRun) {
    auto options = Options();
    WriteFile(options.remoteSettingsPath, R"({"interstitial_wait_time": 90})");
    LocalAnalytics analytics(options);
    EXPECT_EQ(analytics.RemoteInt("interstitial_wait_time", 120), 90);
    WriteFile(options.remoteSettingsPath, R"({"interstitial_wait_time": 10})");
    // The file now says 10, but the first question already fixed the settings for the life of this
    // backend.
    EXPECT_EQ(analytics.RemoteInt("interstitial_wait_time", 120), 90);
    // A new run (a new backend) sees the new file.
    EXPECT_EQ(LocalAnalytics(options).RemoteInt("interstitial_wait_time", 120), 10);
}

}  // namespace
}  // namespace suds::platform
