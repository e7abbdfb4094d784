// The game binary as a process under test.
#include "testkit/AppProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

// Runs the game as a child process and turns what it leaves behind into values a test can check:
// exit code, output text, a picture or fields of its summary line. `RunProcess` does the spawning
// for all the other runners, which differ in the binary they pick, the environment they pass on
// and where standard output goes. Files go to a `TestFolder`, which has to outlive the run because
// the output is read back from there.
extern char** environ;

namespace suds::test {

namespace fs = std::filesystem;

std::string GameBinary() {
    // An empty variable counts as unset.
    if (const char* over = std::getenv("SUDS_E2E_BINARY"); over && *over) return over;
    return SUDS_BINARY;
}

std::string BuiltBinary() {
    return SUDS_BINARY;
}

std::string ReadAll(const fs::path& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TestFolder::TestFolder(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running at the same time apart, and the test name
    // separates tests within one program.
    path_ = fs::temp_directory_path() /
            (prefix + "_" + std::to_string(::getpid()) + "_" + (test ? test->name() : "outside_a_test"));
    std::error_code ec;
    // Removes what an earlier process with the same id may have left. A failure here is ignored,
    // but `create_directories` throws if the folder cannot be made.
    fs::remove_all(path_, ec);
    fs::create_directories(path_);
}

TestFolder::~TestFolder() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ProcessResult RunProcess(std::vector<std::string> argv, const ProcessOptions& options) {
    std::vector<char*> args;
    // The pointers refer to the strings in `argv`, which must not change until the spawn. The list
    // has to end with a null pointer.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    std::vector<std::string> env;
    if (options.inheritEnv)
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            bool dropped = false;
            // Comparing with the `=` included drops only the exact name: unsetting `DISPLAY` keeps
            // `DISPLAY_X=1`.
            for (const std::string& name : options.unset)
                dropped = dropped || entry.rfind(name + "=", 0) == 0;
            if (!dropped) env.push_back(entry);
        }
    env.insert(env.end(), options.env.begin(), options.env.end());
    // Pointers are taken only once `env` is complete, since growing the vector could move the
    // strings.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = (options.folder / "stdout.txt").string();
    const std::string errPath = (options.folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A named output file wins over capturing. With neither, the child writes to the test's own
    // standard output.
    if (!options.outFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, options.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    else if (options.captureOut)
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The `p` variant searches the path, so a bare name such as `xvfb-run` works.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ProcessResult r;
    if (spawned != 0) return r;
    r.started = true;
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as in a shell: signal 11 gives 139.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.outFile.empty() && options.captureOut) r.out = ReadAll(outPath);
    r.err = ReadAll(errPath);
    return r;
}

ProcessResult RunGame(const TestFolder& folder, std::vector<std::string> args,
                      const std::vector<std::string>& extraEnv, const std::string& outFile) {
    // Uses the built binary even when `SUDS_E2E_BINARY` names another.
    args.insert(args.begin(), BuiltBinary());
    ProcessOptions options;
    options.folder = folder.path();
    options.outFile = outFile;
    // No display: the run must not depend on the machine the tests happen to run on.
    options.env = {"SUDS_TEST=1", "HOME=" + folder.path().string()};
    options.env.insert(options.env.end(), extraEnv.begin(), extraEnv.end());
    ProcessResult r = RunProcess(std::move(args), options);
    if (!r.started) ADD_FAILURE() << "cannot start " << BuiltBinary();
    return r;
}

namespace {
// `argv` with the test's own environment (less `unset`) and output, standard error in the folder.
int RunInheriting(const TestFolder& folder, std::vector<std::string> argv,
                  const std::vector<std::string>& unset, bool offscreen) {
    ProcessOptions options;
    options.folder = folder.path();
    options.captureOut = false;
    options.inheritEnv = true;
    options.unset = unset;
    if (offscreen) options.env.push_back("SDL_VIDEODRIVER=offscreen");
    return RunProcess(std::move(argv), options).exitCode;
}
}  // namespace

int RunGameInheriting(const TestFolder& folder, std::vector<std::string> args,
                      const std::vector<std::string>& unset) {
    args.insert(args.begin(), GameBinary());
    return RunInheriting(folder, std::move(args), unset, false);
}

Shot CaptureScene(const TestFolder& folder, const std::string& scene, int frames) {
    const std::string png = folder.File("shot.png").string();
    const std::vector<std::string> game{GameBinary(),           "--scene", scene,
                                        "--screenshot",         png,       "--frames",
                                        std::to_string(frames), "--prefs", folder.File("prefs.db").string()};
    // Starting at -1 makes the offscreen attempt below run when there is no `xvfb-run`.
    int status = -1;
    if (std::getenv("DISPLAY")) {
        status = RunInheriting(folder, game, {}, false);
    } else {
        if (fs::exists("/usr/bin/xvfb-run")) {
            std::vector<std::string> xvfb{"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
            xvfb.insert(xvfb.end(), game.begin(), game.end());
            status = RunInheriting(folder, xvfb, {}, false);
        }
        // An exit code of 0 is not enough: without a picture, the offscreen driver gets a try too.
        if (status != 0 || !fs::exists(png)) status = RunInheriting(folder, game, {}, true);
    }
    EXPECT_EQ(status, 0) << "the game failed on '" << scene << "'";
    Shot shot;
    int n = 0;
    // Asking for 3 channels gives RGB whatever the file holds, which the size computed below
    // relies on.
    unsigned char* data = stbi_load(png.c_str(), &shot.width, &shot.height, &n, 3);
    if (!data) {
        ADD_FAILURE() << "no screenshot was written for '" << scene << "'";
        shot.width = shot.height = 0;
        return shot;
    }
    shot.rgb.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
    stbi_image_free(data);
    return shot;
}

std::string SummaryLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    // Trailing newlines are gone by now, so this finds the break before the last line. Output of
    // one line is returned whole.
    const size_t nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

std::string SummaryField(const std::string& summary, const std::string& key) {
    std::smatch m;
    // A value is either an array up to its first `]` or the text up to the next comma or brace. In
    // `{"a":[1,2],"b":3}`, `a` gives `[1,2]` and `b` gives `3`; strings keep their quotes. The key
    // becomes part of the pattern unescaped.
    if (!std::regex_search(summary, m, std::regex("\"" + key + "\":(\\[[^\\]]*\\]|[^,}]+)"))) return "";
    return m[1];
}

std::string WithoutWallTime(const std::string& summary) {
    // The comma next to the field stays, so the result is fit for comparing two summaries, not for
    // parsing.
    return std::regex_replace(summary, std::regex("\"wall_seconds\":[^,}]+"), "");
}

}  // namespace suds::test
