// Watching an asset folder: both backends name the files that changed, relative to the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileWatch.h"

using namespace suds::platform;

namespace {

namespace fs = std::filesystem;
using Changes = std::vector<std::string>;

// Runs the same expectations against two folder watchers: the bool parameter picks `WatchFolder`
// for true and `PollFolder` for false. The constructor lays out two files before a test opens its
// watch, so that setup must not show up as a change. Tests then alter the folder and collect the
// reported names through `Wait`, which retries until something arrives.
class FileWatchTest : public ::testing::TestWithParam<bool> {
protected:
    FileWatchTest() {
        // The process id and the parameter keep parallel runs, and the two backends, in separate
        // folders.
        root_ = fs::temp_directory_path() /
                ("suds_watch_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "levels");
        Write("variables.json", "{}");
        Write("levels/level_01.json", "{}");
    }
    ~FileWatchTest() override { fs::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller goes on.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / file) << text; }
    std::unique_ptr<FileWatch> Open() {
        return GetParam() ? WatchFolder(root_.string()) : PollFolder(root_.string(), 0);
    }
    // What the watch reports within a second.
    static Changes Wait(FileWatch& watch) {
        Changes got;
        // Stops at the first non-empty answer; after 100 empty ones, 10 ms apart, it gives up and
        // returns an empty list.
        for (int i = 0; i < 100 && got.empty(); ++i) {
            got = watch.Changes();
            if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return got;
    }
    fs::path root_;
};

TEST_P(FileWatchTest, AWrittenFileInAFolderBelowIsNamedOnceRelativeToTheRoot) {
    auto watch = Open();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(std::string(watch->kind()), GetParam() ? "inotify" : "polling");
    EXPECT_EQ(watch->Changes(), Changes{});
    // A polled file must look different: another size.
    Write("levels/level_01.json", "{\"a\": 1}");
    EXPECT_EQ(Wait(*watch), Changes{"levels/level_01.json"});
    // The earlier answer used the change up, so asking again yields nothing.
    EXPECT_EQ(watch->Changes(), Changes{});

    fs::remove(root_ / "variables.json");
    EXPECT_EQ(Wait(*watch), Changes{"variables.json"});
}

TEST_P(FileWatchTest, ASaveByRenameIsAChangeOfTheFileItReplaces) {
    auto watch = Open();
    ASSERT_NE(watch, nullptr);
    Write("levels/.level_01.json.tmp", "{\"b\": 22}");
    fs::rename(root_ / "levels/.level_01.json.tmp", root_ / "levels/level_01.json");
    Changes got = Wait(*watch);
    // Notifications also see the temporary file come and go; the replaced file is among them.
    EXPECT_NE(std::find(got.begin(), got.end(), "levels/level_01.json"), got.end());
}

INSTANTIATE_TEST_SUITE_P(Backends, FileWatchTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Notifications" : "Polling"; });

TEST(FileWatch, AMissingFolderIsNotWatched) {
    EXPECT_EQ(WatchFolder("/nonexistent/suds/assets"), nullptr);
}

}  // namespace
