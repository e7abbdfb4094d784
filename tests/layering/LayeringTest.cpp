// Layering: every #include under src/ points down the folder order, and only the folders that own
// them include the windowing, graphics and database libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Which folders of src/ a file in each folder may include: its own, and those below it.
//   engine <- platform <- core <- ui <- runner + cleaning, fridge, idle, merge <- content <- app
// runner and cleaning are the two halves of a runner level and one layer; merge stands on runner.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"engine", {"engine"}},
    {"platform", {"platform", "engine"}},
    {"core", {"core", "platform", "engine"}},
    {"ui", {"ui", "core", "platform", "engine"}},
    {"runner", {"runner", "cleaning", "ui", "core", "platform", "engine"}},
    {"cleaning", {"cleaning", "runner", "ui", "core", "platform", "engine"}},
    {"fridge", {"fridge", "ui", "core", "platform", "engine"}},
    {"idle", {"idle", "ui", "core", "platform", "engine"}},
    {"merge", {"merge", "runner", "ui", "core", "platform", "engine"}},
    {"content",
     {"content", "runner", "cleaning", "fridge", "idle", "merge", "ui", "core", "platform", "engine"}},
    {"app",
     {"app", "content", "runner", "cleaning", "fridge", "idle", "merge", "ui", "core", "platform", "engine"}},
};

// System headers that belong to one place only: <header prefix, the src/ path that may include it>.
// A header may have more than one owner (one row each).
const std::vector<std::pair<std::string, std::string>> kOwnedSystemHeaders = {
    {"SDL", "app/desktop/"},    {"GL/", "app/desktop/"},     {"GLES", "app/desktop/"},
    {"epoxy/", "app/desktop/"}, {"OpenGL/", "app/desktop/"}, {"sqlite3", "platform/"},
    {"GLES", "app/web/"},       {"emscripten", "app/web/"},
};

// What is wrong with one include line of the file at `path` (relative to src/), or nothing.
std::optional<std::string> Check(const std::string& path, const std::string& line) {
    // Group 1 is the opening mark, which tells system headers from project ones, and group 2 is
    // the header's name. The pattern is tied to the start of the line, so an include named behind
    // a comment sign does not match. Being static, it is compiled only once for all lines.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // A plain search is much cheaper than the regex, and a line without this word cannot match it
    // anyway.
    if (line.find("include") == std::string::npos) return std::nullopt;
    std::smatch m;
    if (!std::regex_search(line, m, include)) return std::nullopt;
    const std::string header = m[2];
    // "core/Data.cpp" gives "core". A file directly under src/ has no slash, so its whole name is
    // taken; that is no folder in kMayInclude, and its quoted includes are reported.
    const std::string from = path.substr(0, path.find('/'));
    if (m[1] == "<") {
        std::string owners;
        // A header can have several owners, so a row that does not fit the path only adds to the
        // list and the search goes on. For <GLES3/gl3.h> in app/web/WebMain.cpp the app/desktop/
        // row is passed over and the app/web/ row allows it. In platform/ no row fits, and the
        // fault names both owners.
        for (const auto& [prefix, owner] : kOwnedSystemHeaders) {
            // rfind with position 0 can match only at the start, so this is a starts-with test:
            // "SDL" also covers "SDL2/SDL_timer.h".
            if (header.rfind(prefix, 0) != 0) continue;
            if (path.rfind(owner, 0) == 0) return std::nullopt;
            owners += (owners.empty() ? "src/" : " or src/") + owner;
        }
        // An empty list means that no row claims the header, as with <vector>, which any folder
        // may include.
        if (!owners.empty())
            return path + " includes <" + header + ">, which only " + owners + " may include";
        return std::nullopt;
    }
    auto slash = header.find('/');
    // A name without a folder becomes the empty string, which is no key of kMayInclude. So
    // "Data.h" is refused even from a file in the same folder; project includes must be written
    // from src/ down.
    const std::string to = slash == std::string::npos ? "" : header.substr(0, slash);
    // The including file's own folder is looked up first, so a new folder under src/ is reported
    // at its first quoted include until it gets a row in kMayInclude.
    auto rules = kMayInclude.find(from);
    if (rules == kMayInclude.end())
        return path + " is in src/" + from + ", a folder with no place in the order";
    // Tested before the layer rule, so that an unknown folder gets its own message and is not
    // called a forbidden layer.
    if (!kMayInclude.contains(to))
        return path + " includes \"" + header + "\", which names no folder of src/";
    if (!rules->second.contains(to))
        return path + " (" + from + ") includes \"" + header + "\" from " + to + ", a layer it may not see";
    return std::nullopt;
}

// Shows that Check does find faults, without which the silence of the next test would prove
// little. A change to kMayInclude or kOwnedSystemHeaders should come with rows here for both an
// allowed and a forbidden case.
TEST(Layering, TheCheckerTellsAllowedFromForbiddenIncludes) {
    struct Case {
        const char* path;
        const char* line;
        bool allowed;
    };
    const Case cases[] = {
        {"core/GameController.cpp", "#include \"core/Data.h\"", true},
        {"core/GameController.cpp", "#include \"platform/Services.h\"", true},
        {"core/GameController.cpp", "#include \"ui/GamePlayPanel.h\"", false},
        {"core/GameController.cpp", "#  include \"fridge/FillManager.h\"  // spaced", false},
        {"engine/Scene.cpp", "#include \"core/Data.h\"", false},
        {"engine/Scene.cpp", "#include \"platform/Services.h\"", false},
        {"ui/GamePlayPanel.cpp", "#include \"core/GameEvents.h\"", true},
        {"ui/GamePlayPanel.cpp", "#include \"idle/IdlePlayerController.h\"", false},
        {"runner/Player.cpp", "#include \"cleaning/Knife.h\"", true},
        {"cleaning/Knife.cpp", "#include \"runner/Player.h\"", true},
        {"runner/Player.cpp", "#include \"fridge/FillManager.h\"", false},
        {"fridge/FillManager.cpp", "#include \"runner/Player.h\"", false},
        {"merge/MergePlayer.cpp", "#include \"runner/Player.h\"", true},
        {"merge/MergePlayer.cpp", "#include \"cleaning/Knife.h\"", false},
        {"runner/Player.cpp", "#include \"merge/MergePlayer.h\"", false},
        {"fridge/FillManager.cpp", "#include \"content/Scenes.h\"", false},
        {"content/Scenes.cpp", "#include \"app/App.h\"", false},
        {"content/Scenes.cpp", "#include \"fridge/FillManager.h\"", true},
        {"app/App.cpp", "#include \"content/Scenes.h\"", true},
        {"core/Data.cpp", "#include \"Data.h\"", false},
        {"tools/Thing.cpp", "#include \"core/Data.h\"", false},
        {"app/desktop/GlRenderer.cpp", "#include <epoxy/gl.h>", true},
        {"app/desktop/DesktopWindow.cpp", "#include <SDL.h>", true},
        {"app/App.cpp", "#include <SDL.h>", false},
        {"app/web/WebMain.cpp", "#include <GLES3/gl3.h>", true},
        {"app/web/WebMain.cpp", "#include <emscripten/html5.h>", true},
        {"app/web/WebMain.cpp", "#include <SDL.h>", false},
        {"app/desktop/GlRenderer.cpp", "#include <emscripten.h>", false},
        {"core/Data.cpp", "#include <emscripten.h>", false},
        {"platform/BrowserPrefs.cpp", "#include <GLES3/gl3.h>", false},
        {"core/Data.cpp", "#include <SDL2/SDL_timer.h>", false},
        {"engine/render/Mesh.cpp", "#include <GL/gl.h>", false},
        {"platform/SqlitePrefs.cpp", "#include <sqlite3.h>", true},
        {"core/Data.cpp", "#include <sqlite3.h>", false},
        {"core/Data.cpp", "#include <vector>", true},
        {"core/Data.cpp", "// no include here: \"ui/GamePlayPanel.h\"", true},
    };
    // Only whether there is a fault is compared, not its wording, so the messages can change
    // freely.
    for (const Case& c : cases)
        EXPECT_EQ(!Check(c.path, c.line).has_value(), c.allowed) << c.path << ": " << c.line;
}

TEST(Layering, EveryIncludeUnderSrcPointsDownTheOrder) {
    const fs::path src = fs::path(SUDS_SOURCE_DIR) / "src";
    // SUDS_SOURCE_DIR is a macro the build has to supply. The test stops here if it is wrong,
    // because the directory iterator throws on a folder that does not exist.
    ASSERT_TRUE(fs::is_directory(src)) << src;
    // Faults are gathered and reported together at the end, so one run shows the whole list.
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl"))
            continue;
        ++files;
        // Check compares with paths relative to src/ that use forward slashes; generic_string
        // gives those even where the system writes backslashes.
        const std::string path = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        // Lines are judged one by one without running the preprocessor, so an include within an
        // #if counts on every platform, and so does one that starts a line inside a block comment.
        while (std::getline(in, line)) {
            ++number;
            if (auto fault = Check(path, line))
                faults.push_back(*fault + " (line " + std::to_string(number) + ")");
        }
    }
    // The walk really saw the tree: the engine and the game controller are in it.
    EXPECT_TRUE(fs::exists(src / "engine" / "Engine.h"));
    // Without files there would be no faults either, and the test would pass having checked
    // nothing.
    EXPECT_GT(files, 0);
    std::string report;
    for (const auto& f : faults) report += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes against the layer order:" << report;
}

}  // namespace
