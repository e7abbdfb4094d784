// The game's command line: the options of one run and the parser that reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BotStyle.h"
#include "content/AssetOverrides.h"

namespace suds::app {

// A usage error (unknown option, bad value) ends the process with this code.
constexpr int kUsageExitCode = 2;

struct Options {
    bool headless = false;
    std::optional<int> frames;  // stop after this many frames
    // Headless play of this many levels of the main game, with a JSON summary at the end.
    std::optional<int> autoplayLevels;
    std::optional<uint64_t> seed;  // the engine's random source
    std::string prefsPath;
    std::string logPath;
    std::string scene;  // empty: the first registered scene
    std::string recordPath;
    std::string replayPath;
    std::string screenshotPath;
    // The remote settings of this run (any run, headless included) instead of the file beside the
    // preferences.
    std::string remoteSettingsPath;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    bool stats = false;
    bool digest = false;
    bool help = false;
    bool developer = false;  // the start panel offers the developer page
    // Not shown in the help: the headless autoplay bot's own seed, so tests can vary the input
    // without changing the game's random numbers.
    std::optional<uint64_t> autoplaySeed;
    // The designer's loop: another asset folder, reloads of changed files, plans of the levels.
    std::string assetsPath;  // empty: the shipped assets
    bool watch = false;
    std::string levelMap;  // a level number, a level file's path or "all"
    // Where --level-map (a PNG file, or a folder for "all") or --generate-level writes.
    std::string outPath;

    // Designer study knobs: how the autoplay bot plays, designer values changed for this run, and
    // where the per-level rows of an autoplay run go (JSON lines).
    BotStyle botStyle;
    bool botStyleGiven = false;
    std::vector<content::AssetOverride> overrides;
    std::string autoplayOutPath;

    // The level generator: write a level of this difficulty (drawn from --seed) to outPath once the
    // bot has won it.
    bool generateLevel = false;
    std::optional<int> difficulty;
};

struct CommandLineResult {
    Options options;
    std::string error;  // one line, "suds: ..."; empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Pure: touches no file and no global state.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// Checks the files the command line names against what is on disk: two options naming one file
// (one would overwrite the other), or --prefs at an existing file that is plainly not a
// preferences store, which must be left untouched. The one-line error, or empty.
std::string CheckNamedFiles(const Options& options);

// The text --help prints.
std::string UsageText();

}  // namespace suds::app
