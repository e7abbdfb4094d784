// The game binary as a process under test: a folder of the test's own, a run with its output
// captured, a screenshot of a scene in a real (or virtual) window, and the summary line of a run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace suds::test {

// The game binary: the build's own, unless SUDS_E2E_BINARY names another one.
std::string GameBinary();
// The build's own game binary, whatever the environment says.
std::string BuiltBinary();

// The whole content of a file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

// An empty folder in the temporary directory, named after the process and the running test, so
// that tests running at once never share one; removed with everything in it when the test ends.
class TestFolder {
public:
    explicit TestFolder(const std::string& prefix);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct ProcessResult {
    bool started = false;
    int exitCode = -1;  // 128 + the signal when one ended it; -1 when it did not start
    std::string out;    // standard output, when it went to the folder
    std::string err;    // standard error
};

struct ProcessOptions {
    // Standard error goes to stderr.txt here, standard output to stdout.txt (see captureOut).
    std::filesystem::path folder;
    // Standard output into the folder and read back; otherwise it is the test's own (or outFile's).
    bool captureOut = true;
    // Standard output into this file instead, not read back (/dev/full, say).
    std::string outFile;
    // The test's own environment, less the variables named in `unset`; otherwise none at all.
    bool inheritEnv = false;
    std::vector<std::string> unset;  // names, such as "DISPLAY"
    std::vector<std::string> env;    // "NAME=value" added
};

// Runs `argv` (the program looked up on PATH when it has no slash), spawned directly, never through a
// shell, and waits for it.
ProcessResult RunProcess(std::vector<std::string> argv, const ProcessOptions& options);

// The build's binary with `args` in a bare environment: the game's test mode and a home in the
// folder, with `extraEnv` added. Standard output is read back, unless `outFile` takes it.
ProcessResult RunGame(const TestFolder& folder, std::vector<std::string> args,
                      const std::vector<std::string>& extraEnv = {}, const std::string& outFile = "");

// The game (GameBinary()) with `args` in the test's own environment, less the variables named in
// `unset`, and with the test's own standard output; standard error goes to the folder. The exit status
// as RunProcess answers it.
int RunGameInheriting(const TestFolder& folder, std::vector<std::string> args,
                      const std::vector<std::string>& unset = {});

// An RGB picture, rows from the top.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }

    // Share of the pixels in the box (fractions of the picture, top left origin) that pass `test`.
    template <class Test>
    double Share(double x0, double y0, double x1, double y1, Test test) const {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                ++total;
                if (test(At(x, y))) ++hits;
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
};

// Runs the game (GameBinary()) on `scene` in a window with its preferences in the folder, keeps frame
// `frames` as shot.png and reads it back; a failed run or a missing picture fails the test and answers
// an empty shot. Without a display the window lives in a virtual X server; should that server fail
// to start (several at once on a busy machine), SDL's offscreen driver draws the same pixels.
Shot CaptureScene(const TestFolder& folder, const std::string& scene, int frames);

// The summary a run prints last: the last line of its standard output.
std::string SummaryLine(const std::string& out);
// The value of `key` in a one-line JSON summary (a list as written); empty when absent.
std::string SummaryField(const std::string& summary, const std::string& key);
// The summary without its wall time, which no two runs share.
std::string WithoutWallTime(const std::string& summary);

}  // namespace suds::test
