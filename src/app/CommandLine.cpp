// Parsing of the game's command line into Options, with one-line errors.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "platform/SqlitePrefs.h"

#include "app/Printable.h"

namespace suds::app {

namespace {

// Both bounds are inclusive and hold for each side of --size on its own. SetSize also builds its
// error message from them, so the text follows a change here.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// Whole decimal number with nothing around it; from_chars accepts no sign for unsigned, which is
// what a seed or a frame count wants.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    // The sign is refused by hand because SetSize parses into int, where from_chars would accept
    // "-5". The empty test has to come first, since front() on an empty view is undefined.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The error code catches text with no digits and numbers too large for T. The end test catches
    // trailing text: "12x" parses as 12 but stops at the x, so it is refused.
    return ec == std::errc() && end == text.data() + text.size();
}

using Setter = std::function<std::string(Options&, std::string_view)>;  // answers an error or ""

// One row of an option table. takesValue decides whether ParseCommandLine looks for a value at
// all; a row without one gets an empty view, which its setter ignores. The name is only a view, so
// it must point at text that outlives the tables, as a string literal does.
struct OptionDef {
    std::string_view name;
    bool takesValue;
    Setter set;
};

// The number is read into 64 bits and compared with INT_MAX before it is narrowed, so 3000000000
// gets an error instead of wrapping to a negative count. Zero is refused too, so a set value is at
// least 1.
std::string SetFrames(Options& o, std::string_view v) {
    uint64_t n = 0;
    if (!ParseWhole(v, n) || n == 0 || n > static_cast<uint64_t>(INT_MAX))
        return "--frames needs a positive whole number, got " + Quote(v);
    o.frames = static_cast<int>(n);
    return "";
}

// Zero is an error and not a way to switch autoplay off: the combination checks only ask whether
// autoplayLevels is set. The upper limit also keeps the cast to int in range.
std::string SetAutoplay(Options& o, std::string_view v) {
    uint64_t n = 0;
    if (!ParseWhole(v, n) || n == 0 || n > 100000)
        return "--autoplay needs a number of levels from 1 to 100000, got " + Quote(v);
    o.autoplayLevels = static_cast<int>(n);
    return "";
}

// Shared by --seed and --autoplay-seed, with the option's name passed in for the message. 0 is a
// valid seed, which is why the slot is an optional: "not given" and "given as 0" must stay apart
// for the --replay checks.
std::string SetSeedInto(std::optional<uint64_t>& slot, std::string_view option, std::string_view v) {
    uint64_t n = 0;
    if (!ParseWhole(v, n))
        return std::string(option) + " needs a whole number from 0 to 18446744073709551615, got " + Quote(v);
    slot = n;
    return "";
}

std::string SetSize(Options& o, std::string_view v) {
    // Built before anything is tested because every failure below returns the same text.
    const std::string error = "--size needs WIDTHxHEIGHT with sides from " + std::to_string(kMinSide) +
                              " to " + std::to_string(kMaxSide) + " (e.g. 540x960), got " + Quote(v);
    // Splits at the first lower-case x. "540x960" gives "540" and "960"; "540x960x2" leaves
    // "960x2" for the height, which ParseWhole refuses.
    const size_t x = v.find('x');
    if (x == std::string_view::npos) return error;
    int w = 0, h = 0;
    if (!ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h)) return error;
    if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide) return error;
    // Options is written only after both sides have passed, so a refused size leaves the defaults
    // as they were.
    o.width = w;
    o.height = h;
    // Width and height hold defaults anyway, so this flag is the one sign that the user chose a
    // size. An explicit --size 540x960 therefore still conflicts with --replay.
    o.sizeGiven = true;
    return "";
}

// Makes a setter for one string member of Options. The lambda keeps `option` as a view, so callers
// must pass text that lives as long as the table. The path is stored as typed; looking at the disk
// is left to CheckNamedFiles, which keeps parsing free of file access.
Setter PathInto(std::string Options::*field, std::string_view option) {
    return [field, option](Options& o, std::string_view v) -> std::string {
        if (v.empty()) return std::string(option) + " needs a file path, got ''";
        // An argument vector can hold a NUL inside a string, but file calls that take a C string
        // would stop there and open a shorter path than the one given.
        if (v.find('\0') != std::string_view::npos)
            return std::string(option) + " got a path with a NUL byte";
        o.*field = std::string(v);
        return "";
    };
}

// The setter can only turn the member on, so repeating a flag changes nothing and no later
// argument can clear it.
Setter Flag(bool Options::*field) {
    return [field](Options& o, std::string_view) -> std::string {
        o.*field = true;
        return "";
    };
}

// The designer's options: the asset folder, watching it, and the level maps.
std::vector<OptionDef> DesignerDefinitions() {
    return {
        {"--assets", true, PathInto(&Options::assetsPath, "--assets")},
        {"--watch", false, Flag(&Options::watch)},
        {"--level-map", true,
         [](Options& o, std::string_view v) -> std::string {
             if (v.empty()) return "--level-map needs a level number, a level file or 'all', got ''";
             if (v.find('\0') != std::string_view::npos) return "--level-map got a path with a NUL byte";
             // Kept as raw text: whether it is a number, a path or "all" is not decided while
             // parsing.
             o.levelMap = std::string(v);
             return "";
         }},
        {"--out", true, PathInto(&Options::outPath, "--out")},
    };
}

// The designer's options that make no sense together or with the others.
std::string CheckDesignerCombinations(const Options& o) {
    // The tests run in order and the first conflict found is the one reported. An empty string
    // means the option was not given, which works because the setters of these options refuse
    // empty values.
    if (!o.levelMap.empty()) {
        if (o.outPath.empty()) return "--level-map needs --out FILE.png (a folder with 'all')";
        if (o.watch) return "--watch cannot be used with --level-map: a map is drawn once";
        if (!o.replayPath.empty() || !o.recordPath.empty() || o.autoplayLevels || !o.screenshotPath.empty())
            return "--level-map draws a map and exits: it takes no --replay, --record, --autoplay or "
                   "--screenshot";
        if (o.generateLevel) return "--level-map and --generate-level are two runs: give one";
    } else if (!o.outPath.empty() && !o.generateLevel) {
        // --out serves two kinds of run, so it is refused only when neither of them was asked for.
        return "--out goes with --level-map or --generate-level";
    }
    if (o.watch && !o.replayPath.empty())
        return "--watch cannot be used with --replay: a replay plays what was recorded";
    return "";
}

// The options every run knows, then the designer's.
std::vector<OptionDef> WithDesignerOptions(std::vector<OptionDef> all) {
    // The loop moves the rows out of a temporary vector, which lives until the loop ends. They
    // land after the rows passed in, and FindOption takes the first match, so a name used twice
    // would reach only the earlier row.
    for (OptionDef& d : DesignerDefinitions()) all.push_back(std::move(d));
    return all;
}

const std::vector<OptionDef>& Definitions() {
    // Built on the first call and never changed afterwards. FindOption hands out pointers to the
    // rows, so the table must not be rebuilt or grown later.
    static const std::vector<OptionDef> definitions = WithDesignerOptions({
        {"--headless", false, Flag(&Options::headless)},
        {"--frames", true, SetFrames},
        {"--autoplay", true, SetAutoplay},
        {"--seed", true, [](Options& o, std::string_view v) { return SetSeedInto(o.seed, "--seed", v); }},
        {"--prefs", true, PathInto(&Options::prefsPath, "--prefs")},
        {"--log", true, PathInto(&Options::logPath, "--log")},
        {"--scene", true,
         [](Options& o, std::string_view v) -> std::string {
             if (v.empty()) return "--scene needs a scene name, got ''";
             o.scene = std::string(v);
             return "";
         }},
        {"--record", true, PathInto(&Options::recordPath, "--record")},
        {"--replay", true, PathInto(&Options::replayPath, "--replay")},
        {"--size", true, SetSize},
        {"--screenshot", true, PathInto(&Options::screenshotPath, "--screenshot")},
        {"--remote-settings", true, PathInto(&Options::remoteSettingsPath, "--remote-settings")},
        {"--stats", false, Flag(&Options::stats)},
        {"--digest", false, Flag(&Options::digest)},
        {"--developer", false, Flag(&Options::developer)},
        {"--help", false, Flag(&Options::help)},
        {"-h", false, Flag(&Options::help)},
        {"--autoplay-seed", true,
         [](Options& o, std::string_view v) { return SetSeedInto(o.autoplaySeed, "--autoplay-seed", v); }},
    });
    return definitions;
}

// The options a designer's study uses: the bot's play style, one-run designer values and the
// per-level rows of an autoplay run.
const std::vector<OptionDef>& StudyDefinitions() {
    static const std::vector<OptionDef> definitions = {
        {"--strategy", true,
         [](Options& o, std::string_view v) -> std::string {
             const auto s = StrategyNamed(v);
             if (!s) return "--strategy needs one of " + std::string(kStrategyNames) + ", got " + Quote(v);
             o.botStyle.strategy = *s;
             // Set even when the chosen value equals the default, so "--strategy greedy" without
             // --autoplay is still reported by CheckStudyCombinations.
             o.botStyleGiven = true;
             return "";
         }},
        {"--skill", true,
         [](Options& o, std::string_view v) -> std::string {
             const auto s = SkillNamed(v);
             if (!s) return "--skill needs one of " + std::string(kSkillNames) + ", got " + Quote(v);
             o.botStyle.skill = *s;
             o.botStyleGiven = true;
             return "";
         }},
        {"--set", true,
         [](Options& o, std::string_view v) -> std::string {
             // ParseAssetOverride gives its reason through `error`, which is joined after the
             // quoted argument to make one sentence.
             std::string error;
             auto parsed = content::ParseAssetOverride(v, error);
             if (!parsed) return "--set " + Quote(v) + " " + error;
             // Every --set adds an entry, so the option can be repeated and the entries keep the
             // order of the command line. Two settings of one field both stay in the list.
             o.overrides.push_back(std::move(*parsed));
             return "";
         }},
        {"--autoplay-out", true, PathInto(&Options::autoplayOutPath, "--autoplay-out")},
    };
    return definitions;
}

// The level generator's options.
const std::vector<OptionDef>& GeneratorDefinitions() {
    static const std::vector<OptionDef> definitions = {
        {"--generate-level", false, Flag(&Options::generateLevel)},
        {"--difficulty", true,
         [](Options& o, std::string_view v) -> std::string {
             // The same 64-bit read and range test as for --autoplay; the limit makes the cast to
             // int below lossless.
             uint64_t n = 0;
             if (!ParseWhole(v, n) || n == 0 || n > 100000)
                 return "--difficulty needs a whole number from 1 to 100000, got " + Quote(v);
             o.difficulty = static_cast<int>(n);
             return "";
         }},
    };
    return definitions;
}

// --difficulty and --generate-level each require the other, so once the first two tests have
// passed, o.difficulty is known to hold a value. --out was already checked from the other side in
// CheckDesignerCombinations.
std::string CheckGeneratorCombinations(const Options& o) {
    if (!o.generateLevel) {
        if (o.difficulty) return "--difficulty needs --generate-level";
        return "";
    }
    if (!o.difficulty) return "--generate-level needs --difficulty D";
    if (o.outPath.empty()) return "--generate-level needs --out FILE";
    if (o.headless || o.autoplayLevels || !o.replayPath.empty() || !o.recordPath.empty() ||
        !o.screenshotPath.empty() || !o.scene.empty())
        return "--generate-level runs its own headless trial; it takes only --difficulty, --seed and --out";
    return "";
}

// With --replay the function returns before the --autoplay tests, so --autoplay-out is accepted
// there without --autoplay. The play style and the overrides are refused because the recording
// supplies them.
std::string CheckStudyCombinations(const Options& o) {
    if (!o.replayPath.empty()) {
        if (o.botStyleGiven)
            return "--strategy and --skill cannot be used with --replay: the replay file holds them";
        if (!o.overrides.empty())
            return "--set cannot be used with --replay: the replay file holds its values";
        return "";
    }
    if (o.botStyleGiven && !o.autoplayLevels) return "--strategy and --skill need --autoplay N";
    if (!o.autoplayOutPath.empty() && !o.autoplayLevels) return "--autoplay-out needs --autoplay N";
    return "";
}

// Searches the three tables in turn for an exact match; abbreviations are not recognised. Null
// means the option is unknown. The returned pointer stays valid because the tables are static and
// do not change.
const OptionDef* FindOption(std::string_view name) {
    for (const OptionDef& s : Definitions())
        if (s.name == name) return &s;
    for (const OptionDef& s : StudyDefinitions())
        if (s.name == name) return &s;
    for (const OptionDef& s : GeneratorDefinitions())
        if (s.name == name) return &s;
    return nullptr;
}

// Options that make no sense together, checked once every option is read.
std::string CheckCombinations(const Options& o) {
    // The designer's conflicts come first, so their message wins when several rules are broken at
    // once.
    if (std::string error = CheckDesignerCombinations(o); !error.empty()) return error;
    if (!o.replayPath.empty()) {
        if (!o.recordPath.empty()) return "--record and --replay cannot be used together";
        // Tests whether the optional is set, not its number, so --seed 0 conflicts with a replay
        // as well.
        if (o.seed) return "--seed cannot be used with --replay: the replay file holds its seed";
        if (!o.scene.empty()) return "--scene cannot be used with --replay: the replay file holds its scene";
        if (o.autoplaySeed) return "--autoplay-seed cannot be used with --replay";
        if (o.sizeGiven) return "--size cannot be used with --replay: the replay file holds its screen size";
        if (!o.screenshotPath.empty())
            return "--screenshot cannot be used with --replay: replays run headless";
    }
    // A bot run in a window is allowed for a screenshot only: "--autoplay 3 --screenshot a.png
    // --frames 100" passes here, while "--autoplay 3" alone does not.
    if (o.autoplayLevels && !o.headless && o.replayPath.empty() && o.screenshotPath.empty())
        return "--autoplay needs --headless (or --replay of an autoplay run)";
    if (!o.screenshotPath.empty()) {
        if (o.headless) return "--screenshot cannot be used with --headless: it needs the window";
        if (!o.frames) return "--screenshot needs --frames N (the frame to capture)";
    }
    return "";
}

}  // namespace

// Goes through the arguments once from left to right, letting each option's setter write into
// result.options, and stops at the first error. For options that hold one value, the last one
// given wins. After an error the options are only partly filled, so callers must look at ok()
// before using them.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    auto fail = [&](const std::string& message) {
        result.error = "suds: " + message;
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with "--" are split, and only at the first '=', so
        // "--set=CutRate.InitialPrice=80" gives the name "--set" and the value
        // "CutRate.InitialPrice=80". "-h=1" stays whole and is unknown. "--log=" gives an empty
        // value that is still present, so the next argument is not taken in its place.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionDef* def = FindOption(name);
        if (!def) {
            if (!arg.starts_with("-")) return fail("unexpected argument " + Quote(arg) + " (try --help)");
            return fail("unknown option " + Quote(name));
        }
        std::string_view value;
        if (def->takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is consumed whatever it looks like, and the loop index moves
                // past it. "--frames --headless" therefore fails with a message quoting
                // "--headless" as the bad number.
                value = args[++i];
            } else {
                return fail(std::string(name) + " needs a value");
            }
        } else if (inlineValue) {
            return fail(std::string(name) + " takes no value, got " + Quote(*inlineValue));
        }
        // `value` is a view into args, so a setter must copy what it wants to keep beyond the
        // call.
        if (std::string error = def->set(result.options, value); !error.empty()) return fail(error);
    }
    // Help skips the combination checks, so it is shown even beside options that conflict. An
    // unknown option or a bad value anywhere on the line has already failed above.
    if (result.options.help) return result;
    if (std::string error = CheckCombinations(result.options); !error.empty()) return fail(error);
    if (std::string error = CheckStudyCombinations(result.options); !error.empty()) return fail(error);
    if (std::string error = CheckGeneratorCombinations(result.options); !error.empty()) return fail(error);
    return result;
}

namespace {

namespace fs = std::filesystem;

// `p` as an absolute path with every symbolic link along it followed, a link whose target does
// not exist yet included (writing through it creates that target).
fs::path Resolved(const std::string& p) {
    std::error_code ec;
    // A relative path is taken from the current directory. The error_code overloads are used so
    // that a path that cannot be read does not throw.
    const fs::path start = fs::absolute(p, ec);
    std::vector<fs::path> rest(start.begin(), start.end());
    // `rest` works as a stack with the next component at the back, hence the reversal: "/a/b" is
    // popped as "/", then "a", then "b".
    std::reverse(rest.begin(), rest.end());
    fs::path at = start.root_path();
    int links = 0;
    while (!rest.empty()) {
        const fs::path part = rest.back();
        rest.pop_back();
        // The root is skipped because `at` already starts there. An empty part is what iterating a
        // path with a trailing slash yields.
        if (part == start.root_path() || part == "." || part.empty()) continue;
        // Because links before it are already followed, ".." leaves the link's target and not the
        // folder that holds the link. With /a/l pointing to /x/y, "/a/l/.." becomes /x, where
        // purely textual clean-up would give /a.
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        const fs::path next = at / part;
        // symlink_status looks at the link itself, so a link with no target is still recognised.
        // The limit of 40 ends a cycle of links; after that a link is treated like an ordinary
        // name and the loop finishes.
        if (links < 40 && fs::is_symlink(fs::symlink_status(next, ec))) {
            const fs::path target = fs::read_symlink(next, ec);
            if (!ec) {
                ++links;
                // A relative target counts from the folder holding the link, which is where `at`
                // still stands, since the link's own name has not been appended.
                if (target.is_absolute()) at = target.root_path();
                std::vector<fs::path> parts(target.begin(), target.end());
                // Pushed last part first, so the target's parts come off before what was left of
                // the path. For "/a/l/c" with l pointing to "x/y", the result is /a/x/y/c.
                for (auto it = parts.rbegin(); it != parts.rend(); ++it) rest.push_back(*it);
                continue;
            }
        }
        at = next;
    }
    return at;
}

// True when the two paths reach one file: the same file when both exist (hard links included),
// else the same place once "." and ".." and symbolic links are resolved.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // equivalent compares the files themselves and needs them to exist. If either is missing, the
    // resolved paths are compared instead, which also covers files this run has yet to create.
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return Resolved(a.string()) == Resolved(b.string());
}

// The files beside a store that belong to it: a write to one of them damages the store.
constexpr const char* kStoreSideFiles[] = {"-wal", "-shm", "-journal"};

}  // namespace

// Kept apart from ParseCommandLine because it reads the disk. It returns the first problem found.
// --prefs must stay the first entry of the array: the pair loop below relies on it for the side
// file test.
std::string CheckNamedFiles(const Options& o) {
    const std::pair<const char*, const std::string*> files[] = {{"--prefs", &o.prefsPath},
                                                                {"--log", &o.logPath},
                                                                {"--record", &o.recordPath},
                                                                {"--screenshot", &o.screenshotPath},
                                                                {"--replay", &o.replayPath},
                                                                {"--autoplay-out", &o.autoplayOutPath}};
    // Every file but the replay is written; the replay is read, so nothing may write it either.
    for (size_t i = 0; i < std::size(files); ++i) {
        // Starting at i + 1 visits each pair once and never compares a file with itself.
        for (size_t k = i + 1; k < std::size(files); ++k) {
            const auto& [first, a] = files[i];
            const auto& [second, b] = files[k];
            if (a->empty() || b->empty()) continue;
            if (SameFile(*a, *b))
                return "suds: " + std::string(first) + " and " + second + " name the same file " + Quote(*b);
            // Only the preferences store has side files. As it is entry 0, it is always `a` in its
            // pairs, so every other named file gets tested against them.
            if (a != &o.prefsPath) continue;
            // The suffixes are added to the resolved path, because the side files lie beside the
            // real store. If --prefs is a link to /d/p.db, the names tested are /d/p.db-wal,
            // /d/p.db-shm and /d/p.db-journal.
            const std::string store = Resolved(*a).string();
            for (const char* side : kStoreSideFiles) {
                if (SameFile(store + side, *b))
                    return "suds: " + std::string(second) + " " + Quote(*b) +
                           " is a file of the --prefs store " + Quote(*a);
            }
        }
    }
    if (!o.prefsPath.empty()) {
        // An empty reason means there is no objection to the file; otherwise the reason goes into
        // the message and the run is refused before the file is touched.
        if (std::string why = platform::SqlitePrefs::ForeignReason(o.prefsPath); !why.empty())
            return "suds: --prefs " + Quote(o.prefsPath) + " is not a preferences file (" + why +
                   "); refusing to replace it";
    }
    return "";
}

// The names --scene takes, as the scene list knows them, in lines under the option. It makes an
// engine of its own, so it is for the command line, before the run's engine exists.
std::string SceneNamesText() {
    Engine engine;
    content::RegisterScenes(engine);
    std::vector<std::string> game, more;
    // A name that IndexOf answers with a negative number is listed by the engine but has no index,
    // and goes under the second heading.
    for (const std::string& name : engine.scenes.AllSceneNames())
        (engine.scenes.IndexOf(name) >= 0 ? game : more).push_back(name);
    std::string text;
    auto list = [&](std::string line, const std::vector<std::string>& names) {
        // 22 spaces put the names in the column where the option descriptions of UsageText begin.
        const std::string indent(22, ' ');
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string item = names[i] + (i + 1 < names.size() ? "," : "");
            // Wraps before a line would pass 100 characters, counting the indent, the joining
            // space and the item's comma. The full line is written out and a new one starts with
            // two spaces, so continued names sit slightly inside the heading.
            if (indent.size() + line.size() + 1 + item.size() > 100)
                text += indent + line + "\n", line = "  ";
            line += " " + item;
        }
        // Writes the last, unfinished line. With no names at all it still prints the heading.
        text += indent + line + "\n";
    };
    list("the game:", game);
    list("modes and designer scenes:", more);
    return text;
}

namespace {

// Nothing ties this text to GeneratorDefinitions, so a change to an option there has to be
// repeated here by hand.
std::string GeneratorUsageText() {
    return "level generator:\n"
           "  --generate-level --difficulty D [--seed S] --out FILE\n"
           "                      write a runner level of difficulty D (1: a first level) drawn from S,\n"
           "                      checked as a level file and won by the bot before it is kept\n";
}

// The names and defaults are written out again here, so a new strategy or skill must be added to
// this text as well as to the lists in BotStyle.h.
std::string StudyUsageText() {
    return "designer studies:\n"
           "  --strategy S        with --autoplay: what the bot buys: greedy (default), knife-first,\n"
           "                      saver, none\n"
           "  --skill S           with --autoplay: full (default), or none: taps start and the\n"
           "                      panels' buttons only\n"
           "  --set NAME.FIELD=V  change one designer value for this run (repeatable), e.g.\n"
           "                      CutRate.InitialPrice=80 or level_03.dishes[0].cleaningCount=2\n"
           "  --autoplay-out FILE with --autoplay: write one JSON line per level played\n";
}

}  // namespace

// The std::string from SceneNamesText is what makes the + operators work, as two literals cannot
// be added. Its lines end in a newline and must directly follow the --scene entry they belong to.
// Each call builds an engine through it, so this is meant for printing help and not for repeated
// use.
std::string UsageText() {
    return "usage: suds [options]\n"
           "  --headless          run without a window, 1/60 s per frame (autoplay)\n"
           "  --frames N          stop after N frames (headless default: 3600)\n"
           "  --autoplay N        with --headless: the bot plays N levels from the stored progress\n"
           "                      (in one of the four modes: N won rounds of it)\n"
           "                      and prints a JSON summary (with --replay: the same summary)\n"
           "  --seed S            seed of the game's random numbers\n"
           "  --prefs PATH        preferences file to load and save\n"
           "  --log PATH          also write the log to this file\n"
           "  --scene NAME        start in this scene (quote a name with spaces), one of\n" +
           SceneNamesText() +
           "  --record FILE       write the run's frames and input to FILE\n"
           "  --replay FILE       replay a recorded run, headless\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --screenshot FILE   with --frames N: render N frames, save the last as PNG, exit\n"
           "                      (with --autoplay N: of the bot's game, in 1/60 s steps)\n"
           "  --remote-settings FILE  read the remote settings from FILE (JSON), in any run\n"
           "  --stats             print the median frame time after the run\n"
           "  --digest            print a hash of the final scene state after the run\n"
           "  --developer         offer the developer page (variable editor) on the start panel\n"
           "  --assets DIR        read the content files from DIR instead of the shipped assets\n"
           "  --watch             reload a changed content file while the game runs (a refused one\n"
           "                      is shown on screen and the game keeps its last good data)\n"
           "  --level-map N|PATH|all  with --out: draw a plan of level N (or of a level file) as a\n"
           "                      PNG; 'all' writes every level and a contact sheet into a folder\n"
           "  --out PATH          where --level-map writes\n"
           "  --help              show this text\n" +
           StudyUsageText() + GeneratorUsageText();
}

}  // namespace suds::app
