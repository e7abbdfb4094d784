// --remote-settings: any run, headless included, plays under the settings of the file it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/AppProcess.h"

namespace {

using suds::test::ProcessResult;
using suds::test::ReadAll;

// Starts a headless game once per settings file and reads the log to see which values it took, how
// often it reported them and what it complained about. Each case has its own folder, so neither
// settings nor log carry over. The exit code must be 0 every time: a malformed, wrongly typed or
// absent file leaves defaults in force and does not end the run.
TEST(RemoteSettingsOption, AHeadlessRunReadsTheNamedFileOnceAndFallsBackToDefaults) {
    struct Case {
        const char* what;
        const char* file;  // null: the named file does not exist
        const char* wantLine;
        const char* wantError;
    } cases[] = {
        {"settings", R"({"show_economy_button": true, "interstitial_wait_time": 45})",
         "Remote settings: interstitial_wait_time 45, interstitial_start_level 1, show_economy_button true",
         ""},
        {"malformed", "{show_economy_button: yes",
         "Remote settings: interstitial_wait_time 120, interstitial_start_level 1, show_economy_button false",
         "is not a JSON object; using defaults"},
        {"a value of the wrong type", R"({"show_economy_button": "yes"})",
         "Remote settings: interstitial_wait_time 120, interstitial_start_level 1, show_economy_button false",
         "\"show_economy_button\" is not true or false; using false"},
        {"absent", nullptr,
         "Remote settings: interstitial_wait_time 120, interstitial_start_level 1, show_economy_button false",
         ""},
    };
    for (const Case& c : cases) {
        suds::test::TestFolder folder("suds_remote");
        const std::string settings = folder.File("remote-settings.json").string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the game starts.
        if (c.file) std::ofstream(settings) << c.file;
        const std::string log = folder.File("run.log").string();
        const ProcessResult r = suds::test::RunGame(
            folder, {"--headless", "--frames", "90", "--remote-settings", settings, "--log", log});
        EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
        const std::string text = ReadAll(log);
        const size_t first = text.find(c.wantLine);
        EXPECT_NE(first, std::string::npos) << c.what << ":\n" << text;
        // Searching from one past the first match finds only a second report. If the first is
        // missing, npos + 1 wraps to 0 and the whole log is searched.
        EXPECT_EQ(text.find("Remote settings: interstitial", first + 1), std::string::npos)
            << c.what << ": read once per run";
        if (*c.wantError) {
            EXPECT_NE(text.find(c.wantError), std::string::npos) << c.what << ":\n" << text;
        }
    }
}

}  // namespace
