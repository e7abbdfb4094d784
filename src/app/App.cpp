// The run: platform services, the frame source (window, autoplay or replay), recording and reports.
#include "app/App.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/FrameTimeSummary.h"
#include "app/FrontEnd.h"
#include "app/LevelMap.h"
#include "app/LevelLedger.h"
#include "app/bots/SceneBot.h"
#include "app/Printable.h"
#include "app/ReplayFile.h"
#include "app/SceneDigest.h"
#include "content/AssetLibrary.h"
#include "content/AssetOverrides.h"
#include "content/LevelGenerator.h"
#include "content/LevelLayout.h"
#include "content/Scenes.h"
#include "core/Data.h"
#include "ui/GameOverPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/ModeRecord.h"
#include "ui/PanelManager.h"
#include "engine/Engine.h"
#include "platform/FileSink.h"
#include "platform/FileWatch.h"
#include "platform/Haptics.h"
#include "platform/LocalAnalytics.h"
#include "platform/Services.h"
#include "platform/SqlitePrefs.h"
#include "platform/UrlOpener.h"

namespace suds::app {

namespace {

constexpr float kHeadlessStep = 1.f / 60.f;
constexpr float kMaxWindowStep = 0.1f;  // a stall (window drag, debugger) must not fling the game ahead
constexpr int kDefaultHeadlessFrames = 3600;
constexpr int kRunFailure = 1;
constexpr uint64_t kDefaultHeadlessSeed = 1;
// An autoplay run that has not finished its levels by then is stuck: it stops and reports.
constexpr int kAutoplayFramesPerLevel = 60 * 60 * 5;
// Frames the game runs on after the last level ends, so its panel and the stored values settle.
constexpr int kAutoplaySettleFrames = 30;

void Say(const std::string& line) {
    std::fprintf(stderr, "suds: %s\n", line.c_str());
}

bool ApplicationPaused(const Engine& engine) {
    return engine.applicationPaused();
}

// Where each frame's outside input comes from.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Fills in the next frame's input and hands its keys, screen and pause to the engine; false
    // once the run is over.
    virtual bool Next(Engine& engine, ReplayFrame& frame) = 0;
    // Shows the frame that was just simulated.
    virtual void Present(Engine&, float) {}
    // Why the frames stopped early (a bad line in a replay); empty for a run that ended well.
    virtual const std::string& failure() const {
        static const std::string none;
        return none;
    }
};

void ApplyOutsideInput(Engine& engine, const ReplayFrame& f) {
    engine.input.textTyped = f.text;
    engine.input.backspaces = f.backspaces;
    engine.input.enterPressed = f.enter;
    engine.input.escapePressed = f.escape;
    if (f.screenSize) engine.screen.SetSize(f.screenSize->width, f.screenSize->height);
    if (f.paused) engine.SetApplicationPaused(*f.paused);
}

// Headless play: the scene's own bot where one knows the scene, random taps elsewhere.
class AutoplaySource : public FrameSource {
public:
    AutoplaySource(uint64_t seed, int width, int height, BotStyle style)
        : seed_(seed), style_(style), tapper_(seed, width, height) {
        SceneBots::RegisterAll();
    }
    bool Next(Engine& engine, ReplayFrame& frame) override {
        frame = {};
        frame.dt = kHeadlessStep;
        const std::string& scene = engine.scenes.ActiveSceneName();
        if (scene != botScene_) {
            botScene_ = scene;
            bot_ = SceneBots::Make(scene, seed_);
            if (bot_) bot_->SetStyle(style_);
        }
        frame.pointer = bot_ ? bot_->Next(engine) : tapper_.Next();
        if (bot_)
            if (std::string line = bot_->Progress(); !line.empty()) LogInfo("bot: " + line);
        ApplyOutsideInput(engine, frame);
        return true;
    }
    // A screenshot of a bot's run: the window only draws, the bot plays in fixed steps.
    void DrawTo(FrontEnd* window) { window_ = window; }
    void Present(Engine& engine, float) override {
        if (window_) window_->Render(engine);
    }

private:
    FrontEnd* window_ = nullptr;
    uint64_t seed_;
    BotStyle style_;
    AutoplayBot tapper_;
    std::string botScene_;
    std::unique_ptr<SceneBot> bot_;
};

// Reads the recording as the run goes: a replay of any length holds one line at a time.
class ReplaySource : public FrameSource {
public:
    explicit ReplaySource(std::unique_ptr<ReplayReader> reader) : reader_(std::move(reader)) {}
    bool Next(Engine& engine, ReplayFrame& frame) override {
        if (!reader_->Next(frame, failure_)) return false;
        ApplyOutsideInput(engine, frame);
        return true;
    }
    const std::string& failure() const override { return failure_; }

private:
    std::unique_ptr<ReplayReader> reader_;
    std::string failure_;
};

class WindowSource : public FrameSource {
public:
    // `recordedSize` is the size a replay starts with; a window that came up at another size (a
    // high-DPI screen, a tiling window manager) shows as a resize on the first frame.
    WindowSource(FrontEnd& window, ScreenSize recordedSize) : window_(window), lastSize_(recordedSize) {}

    bool Next(Engine& engine, ReplayFrame& frame) override {
        frame = {};
        // The first frame has no previous one to measure; it gets the nominal step.
        frame.dt = first_ ? kHeadlessStep : std::clamp(window_.WaitFrame(engine), 0.f, kMaxWindowStep);
        first_ = false;
        if (!window_.PollFrame(engine, frame.pointer)) return false;
        // PollFrame has handed keys, size and pause to the engine; keep them for the recording.
        frame.text = engine.input.textTyped;
        frame.backspaces = engine.input.backspaces;
        frame.enter = engine.input.enterPressed;
        frame.escape = engine.input.escapePressed;
        const ScreenSize size{engine.screen.width, engine.screen.height};
        if (size != lastSize_) frame.screenSize = size;
        lastSize_ = size;
        const bool paused = ApplicationPaused(engine);
        if (paused != lastPaused_) frame.paused = paused;
        lastPaused_ = paused;
        return true;
    }
    void Present(Engine& engine, float dt) override {
        window_.PlayAudio(engine, dt);
        window_.Render(engine);
    }

private:
    FrontEnd& window_;
    ScreenSize lastSize_;
    bool lastPaused_ = false;
    bool first_ = true;
};

// Scenes in build order; the first one is where a run starts without --scene. Answers the library
// the scenes read their content from.
std::shared_ptr<content::AssetLibrary> RegisterScenes(Engine& engine, bool developerPage,
                                                      const std::string& assetFolder) {
    // Content knows the scenes; the game's own scenes go first, so a run without --scene starts there.
    content::SceneOptions scenes;
    scenes.developerPage = developerPage;
    scenes.assetFolder = assetFolder;
    return content::RegisterScenes(engine, scenes);
}

// --assets names a folder the content files can be read from; the one-line error, or empty.
std::string CheckAssetFolder(const Options& options) {
    if (options.assetsPath.empty()) return "";
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsPath, ec))
        return "--assets " + Quote(options.assetsPath) + " is not a folder";
    return "";
}

// The designer's side of every run: a refused content file ends the run with its message, unless the
// folder is watched, where changed files are read again between frames and a refused one is shown
// on screen while the game plays on. A watched headless run goes at the speed of real time, so that
// a save lands while the run still plays.
class ContentSource : public FrameSource {
public:
    ContentSource(std::unique_ptr<FrameSource> inner, std::shared_ptr<content::AssetLibrary> library,
                  std::unique_ptr<platform::FileWatch> watch, bool realTime)
        : inner_(std::move(inner)),
          library_(std::move(library)),
          watch_(std::move(watch)),
          realTime_(realTime && watch_) {}

    bool Next(Engine& engine, ReplayFrame& frame) override {
        if (realTime_) KeepRealTime();
        if (watch_) {
            std::vector<std::string> changed = watch_->Changes();
            if (!changed.empty()) library_->Reload(changed);
        }
        if (std::optional<std::string> refusal = library_->TakeRefusal(); refusal && !library_->watching()) {
            failure_ = *refusal;
            return false;
        }
        return inner_->Next(engine, frame);
    }
    void Present(Engine& engine, float dt) override { inner_->Present(engine, dt); }
    const std::string& failure() const override { return failure_.empty() ? inner_->failure() : failure_; }

private:
    void KeepRealTime() {
        using Clock = std::chrono::steady_clock;
        const auto step =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHeadlessStep));
        const auto now = Clock::now();
        // Far behind (a stall, a slow frame): start again from now rather than race to catch up.
        if (next_ < now - 15 * step) next_ = now;
        std::this_thread::sleep_until(next_);
        next_ += step;
    }

    std::unique_ptr<FrameSource> inner_;
    std::shared_ptr<content::AssetLibrary> library_;
    std::unique_ptr<platform::FileWatch> watch_;
    bool realTime_;
    std::chrono::steady_clock::time_point next_{};
    std::string failure_;
};

// With --watch: the library shows refusals on screen, and the folder's changes are followed.
std::unique_ptr<platform::FileWatch> StartWatching(const Options& options, content::AssetLibrary& library) {
    if (!options.watch) return nullptr;
    library.SetWatching(true);
    auto watch = platform::WatchFolder(library.folder().root());
    if (watch) LogInfo("Watching " + Printable(library.folder().root()) + " (" + watch->kind() + ")");
    return watch;
}

std::string KnownScenes(const Engine& engine) {
    std::string names;
    for (const std::string& n : engine.scenes.AllSceneNames()) names += (names.empty() ? "" : ", ") + n;
    return names;
}

// Where a run starts without --scene: the first scene of the build, else the first developer scene.
std::string FirstScene(const Engine& engine) {
    if (engine.scenes.SceneCount() > 0) return engine.scenes.SceneNameAt(0);
    auto all = engine.scenes.AllSceneNames();
    return all.empty() ? "" : all.front();
}

// Empty when `path` can be created or overwritten as a file.
std::string CheckOutputPath(const std::string& option, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return option + " cannot write " + Quote(path) + ": it is a folder";
    const fs::path parent = p.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return option + " cannot write " + Quote(path) + ": its folder does not exist";
    return "";
}

// The preferences file of this run; empty for an in-memory store.
std::filesystem::path PrefsPathFor(const Options& options, bool headless) {
    if (!options.prefsPath.empty()) return options.prefsPath;
    // Headless runs (tests, bots, replays) start from first-run defaults and never touch the
    // player's saved progress.
    if (headless) return {};
    std::filesystem::path path = platform::DefaultPrefsPath();
    if (path.empty()) LogWarning("No home folder is known: progress is kept in memory for this run only");
    return path;
}

std::unique_ptr<PrefsStore> MakePrefs(const std::filesystem::path& path) {
    if (path.empty()) return std::make_unique<MemoryPrefs>();
    return platform::SqlitePrefs::Open(path);
}

// A windowed game reports to local files and really opens links; headless runs keep the recording
// backends, so a bot never spawns a browser and remote settings never change a replay.
platform::ServiceSet DesktopServices(const std::filesystem::path& prefsPath, FrontEnd* window) {
    platform::ServiceSet set;
    if (!prefsPath.empty())
        set.analytics = std::make_unique<platform::LocalAnalytics>(
            platform::LocalAnalyticsOptions::BesidePrefs(prefsPath));
    // Felt as a connected game controller's rumble (the window's front end has the controllers).
    set.haptics = std::make_unique<platform::PatternHaptics>(
        [window](std::span<const int> pattern) { return window && window->Rumble(pattern); },
        "this computer (no game controller)");
    set.urlOpener = std::make_unique<platform::SystemUrlOpener>();
    return set;
}

// A run given --remote-settings reads them from that file, headless runs included (so a test or the
// bot plays under settings); its level events still go beside a windowed game's preferences.
platform::ServiceSet RunServices(const Options& options, bool headless,
                                 const std::filesystem::path& prefsPath, FrontEnd* window) {
    platform::ServiceSet set = headless ? platform::ServiceSet{} : DesktopServices(prefsPath, window);
    if (options.remoteSettingsPath.empty()) return set;
    platform::LocalAnalyticsOptions o;
    if (!headless && !prefsPath.empty()) o = platform::LocalAnalyticsOptions::BesidePrefs(prefsPath);
    o.remoteSettingsPath = options.remoteSettingsPath;
    set.analytics = std::make_unique<platform::LocalAnalytics>(std::move(o));
    return set;
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Whether a screen is worth trying at all. Where one is named, the window still has to show on a
// real one (see OpenWindowOrFallBack): a game nobody can see or close must not run.
bool HasDisplay() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

// What one run is set up with once the command line, the replay file and the window are settled.
struct RunSetup {
    std::unique_ptr<ReplayReader> replay;
    ReplayHeader header;  // seed, starting scene and screen size, as a recording would hold them
    bool headless = true;
    std::optional<int> frameLimit;
};

// A bad path on the command line is a usage error, found before anything starts.
bool CheckOutputPaths(const Options& options) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--log", &options.logPath},
        {"--record", &options.recordPath},
        {"--screenshot", &options.screenshotPath},
        {"--prefs", &options.prefsPath},
        {"--autoplay-out", &options.autoplayOutPath}};
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        if (std::string error = CheckOutputPath(option, *path); !error.empty()) {
            Say(error);
            return false;
        }
    }
    return true;
}

// Seed, scene and size from the replay file or the command line; an exit code when they are bad.
std::optional<int> SettleRun(const Options& options, const Engine& engine, RunSetup& setup) {
    setup.frameLimit = options.frames;
    if (!options.replayPath.empty()) {
        std::string error;
        setup.replay = std::make_unique<ReplayReader>();
        if (!setup.replay->Open(options.replayPath, error)) {
            Say(error);
            return kRunFailure;
        }
        setup.header = setup.replay->header();
        if (!engine.scenes.Has(setup.header.scene)) {
            Say(Printable(options.replayPath) + ": the replay starts in scene " + Quote(setup.header.scene) +
                ", which this build lacks");
            return kRunFailure;
        }
        return std::nullopt;
    }
    setup.headless = options.headless;
    setup.header.scene = options.scene.empty() ? FirstScene(engine) : options.scene;
    setup.header.width = options.width;
    setup.header.height = options.height;
    if (!engine.scenes.Has(setup.header.scene)) {
        Say("unknown scene " + Quote(setup.header.scene) + " (known: " + KnownScenes(engine) + ")");
        return kUsageExitCode;
    }
    return std::nullopt;
}

// An autoplay study's settings: the level count, how the bot plays and the designer values it runs
// with.
struct StudySetup {
    std::optional<int> autoplayLevels;
    BotStyle style;
    std::vector<content::AssetOverride> overrides;
};

// The study of a replay comes from its recording (its --autoplay may be given again); a new run's
// from the command line, written into the recording's header so a plain replay ends the same way.
// The designer values are checked against the data files; an exit code when they are bad.
std::optional<int> SettleStudy(const Options& options, RunSetup& setup, StudySetup& study) {
    ReplayHeader& h = setup.header;
    const bool replay = setup.replay != nullptr;
    if (replay) {
        study.autoplayLevels = options.autoplayLevels ? options.autoplayLevels : h.autoplay;
        study.style.strategy = StrategyNamed(h.strategy).value_or(BotStrategy::Greedy);
        study.style.skill = SkillNamed(h.skill).value_or(BotSkill::Full);
        for (const std::string& text : h.overrides) {
            std::string error;
            auto parsed = content::ParseAssetOverride(text, error);
            if (!parsed) {
                Say(Printable(options.replayPath) + ": the recorded set=" + Quote(text) + " " + error);
                return kRunFailure;
            }
            study.overrides.push_back(std::move(*parsed));
        }
    } else {
        study.autoplayLevels = options.autoplayLevels;
        study.style = options.botStyle;
        study.overrides = options.overrides;
        if (study.autoplayLevels) {
            h.autoplay = study.autoplayLevels;
            h.strategy = std::string(StrategyName(study.style.strategy));
            h.skill = std::string(SkillName(study.style.skill));
        }
        for (const content::AssetOverride& o : study.overrides) h.overrides.push_back(o.Text());
    }
    if (std::string error = content::AssetOverrides::Check(study.overrides, options.assetsPath); !error.empty()) {
        Say(Printable(error));
        return replay ? kRunFailure : kUsageExitCode;
    }
    return std::nullopt;
}

// Opens the window of a windowed run, or turns the run headless; an exit code when a screenshot
// was asked for and no window came up.
std::optional<int> OpenWindowOrFallBack(const Options& options, Engine& engine,
                                        std::unique_ptr<FrontEnd>& window, RunSetup& setup) {
    if (setup.headless) return std::nullopt;
    DesktopOptions desktop;
    desktop.width = options.width;
    desktop.height = options.height;
    // A screenshot needs only pixels, which the offscreen window does give; a player needs a screen.
    const bool screenshot = !options.screenshotPath.empty();
    desktop.offscreenFallback = screenshot;
    const bool canShow = HasDisplay() || screenshot;
    std::string noModule;
    if (canShow) window = LoadDesktopFrontEnd(noModule);
    if (window && window->Open(engine, desktop)) return std::nullopt;
    const std::string noScreen = window ? window->openError() : "";
    window.reset();
    if (screenshot) {
        Say("no window could be opened, so no screenshot can be taken");
        return kRunFailure;
    }
    // Through the log, so a --log file shows why the run had no window.
    if (!canShow) {
        LogWarning("No display found: running headless");
    } else if (!noModule.empty()) {
        LogWarning("No window could be opened (" + Printable(noModule) + "): running headless");
    } else if (!noScreen.empty()) {
        LogWarning("No display could be opened (" + Printable(noScreen) + "): running headless");
    } else {
        LogWarning("No window could be opened (no OpenGL?): running headless");
    }
    setup.headless = true;
    engine.screen.SetSize(setup.header.width, setup.header.height);
    return std::nullopt;
}

// Headless runs, the fallback of a windowed run included, default to one fixed seed, so that the
// same command gives the same game; a player's window gets a fresh one.
uint64_t SeedFor(const Options& options, const RunSetup& setup) {
    if (options.seed) return *options.seed;
    return setup.headless ? kDefaultHeadlessSeed : std::random_device{}() | 0ull;
}

std::unique_ptr<FrameSource> MakeSource(const Options& options, std::unique_ptr<FrontEnd>& window,
                                        RunSetup& setup) {
    const ReplayHeader& h = setup.header;
    if (setup.replay) return std::make_unique<ReplaySource>(std::move(setup.replay));
    if (setup.headless || !window || options.autoplayLevels) {
        auto bot = std::make_unique<AutoplaySource>(options.autoplaySeed.value_or(h.seed), h.width, h.height,
                                                    options.botStyle);
        if (!setup.headless && window) bot->DrawTo(&*window);
        return bot;
    }
    return std::make_unique<WindowSource>(*window, ScreenSize{h.width, h.height});
}

// Counts the levels that end (won or lost) in an autoplay run, whatever the mode (a runner level,
// the idle mode's completion, a runner-merge crash), says each on standard error and holds what the
// summary reports.
class LevelTally {
public:
    LevelTally(int levels, BotStyle style, std::FILE* rowsOut)
        : levels_(levels), style_(style), rowsOut_(rowsOut), start_(std::chrono::steady_clock::now()) {}

    void AfterFrame(Engine& engine, float dt) {
        ++frames_;
        simSeconds_ += dt;
        const bool won = PanelManager::IsPanelActive<LevelCompletedPanel>();
        // A further mode plays in rounds that end when it is won; a lost run is part of a round.
        const GameMode* mode = ModeRecord::Find(engine.scenes.ActiveSceneName());
        const bool lost = !mode && PanelManager::IsPanelActive<GameOverPanel>();
        const bool ended = won || lost;
        ledger_.AfterFrame(engine, dt, WallSeconds(), ended && !wasEnded_ && played_ < levels_, won);
        WriteClosedRows();
        if (played_ >= levels_) {
            ++settled_;
            return;
        }
        if (ended && !wasEnded_) {
            ++played_;
            const std::string money = Number(GetPrefs().GetFloat(Data::TotalCurrency, 0));
            if (mode) {
                std::fprintf(stderr, "suds: %s round %d won, money %s\n", mode->scene.c_str(), played_,
                             money.c_str());
            } else {
                // The level that was played: a win has already raised the stored one, except at its cap.
                const int now = Data::GetLevel();
                const int level = won && now > playing_ ? now - 1 : now;
                std::fprintf(stderr, "suds: level %d %s, money %s%s\n", level, won ? "won" : "lost", money.c_str(),
                             won && level == Data::HighestStoredLevel ? " (the highest level: it stays)" : "");
            }
        }
        if (!ended) playing_ = Data::GetLevel();
        wasEnded_ = ended;
    }
    bool Done() const { return played_ >= levels_ && settled_ >= kAutoplaySettleFrames; }

    // Closes the last level's row once the run is over.
    void Finish(Engine& engine) {
        ledger_.Finish(engine, WallSeconds());
        WriteClosedRows();
    }
    // errno of the first row that could not be written, or 0.
    int rowsWriteError() const { return rowsError_; }

    std::string Summary(Engine& engine, double wallSeconds) const {
        const PrefsStore& p = engine.prefs();
        std::string glasses;
        for (const std::string* key :
             {&Data::GlassCount0, &Data::GlassCount1, &Data::GlassCount2, &Data::GlassCount3})
            glasses += (glasses.empty() ? "" : ",") + std::to_string(p.GetInt(*key, 0));
        char wall[32];
        std::snprintf(wall, sizeof wall, "%.3f", wallSeconds);
        return "{\"levels_played\":" + std::to_string(played_) +
               ",\"level\":" + std::to_string(Data::GetLevel()) +
               ",\"money\":" + Number(p.GetFloat(Data::TotalCurrency, 0)) +
               ",\"gems\":" + Number(p.GetFloat(Data::GemTotalCurrency, 0)) +
               ",\"plates\":" + std::to_string(p.GetInt(Data::PlateCount, 0)) + ",\"glasses\":[" + glasses +
               "],\"knife_index\":" + std::to_string(p.GetInt(Data::KnifeIndex, 0)) +
               ",\"soap_index\":" + std::to_string(p.GetInt(Data::SoapIndex, 0)) +
               ",\"dispenser_index\":" + std::to_string(p.GetInt(Data::DispenserIndex, 0)) +
               ",\"frames\":" + std::to_string(frames_) + ",\"sim_seconds\":" + Number(simSeconds_) +
               ",\"wall_seconds\":" + wall + ",\"strategy\":\"" + std::string(StrategyName(style_.strategy)) +
               "\",\"skill\":\"" + std::string(SkillName(style_.skill)) + "\",\"rows\":" + Rows() + "}";
    }

private:
    // Shortest text that reads back to the same value; whole values without a fraction.
    static std::string Number(double v) {
        if (!std::isfinite(v)) return "0";
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", v);
        return text;
    }
    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    std::string Rows() const {
        std::string rows = "[";
        for (const LevelRow& row : ledger_.rows()) rows += (rows.size() > 1 ? "," : "") + row.ToJson(style_);
        return rows + "]";
    }
    void WriteClosedRows() {
        for (const LevelRow* row : ledger_.TakeClosed()) {
            if (!rowsOut_ || rowsError_) continue;
            const std::string line = row->ToJson(style_) + "\n";
            if (std::fwrite(line.data(), 1, line.size(), rowsOut_) != line.size() ||
                std::fflush(rowsOut_) != 0)
                rowsError_ = errno ? errno : EIO;
        }
    }

    int levels_;
    BotStyle style_;
    std::FILE* rowsOut_;
    int rowsError_ = 0;
    std::chrono::steady_clock::time_point start_;
    LevelLedger ledger_;
    int played_ = 0;
    int settled_ = 0;
    long long frames_ = 0;
    double simSeconds_ = 0;
    bool wasEnded_ = false;
    int playing_ = 1;  // the stored level while no level has ended
};

void RunFrames(Engine& engine, FrameSource& source, const std::optional<int>& limit, ReplayWriter& recorder,
               FrameTimeSummary& frameTimes, LevelTally* tally) {
    int frames = 0;
    for (; !limit || frames < *limit; ++frames) {
        ReplayFrame frame;
        if (!source.Next(engine, frame)) break;
        recorder.Write(frame);
        const auto start = std::chrono::steady_clock::now();
        engine.Step(frame.dt, frame.pointer);
        source.Present(engine, frame.dt);
        const auto end = std::chrono::steady_clock::now();
        frameTimes.Add(std::chrono::duration<float, std::milli>(end - start).count());
        if (frame.paused && *frame.paused) engine.prefs().Save();  // the system may end a paused game
        if (tally) {
            tally->AfterFrame(engine, frame.dt);
            if (tally->Done()) break;
        }
    }
}

// The last rendered frame as a PNG; false (and said) when it could not be written whole.
bool SaveScreenshot(const std::string& path, const FrontEnd& window) {
    std::string error;
    if (window.WriteFramePng(path, error)) return true;
    Say("the screenshot could not be written to " + Quote(path) + ": " + error);
    return false;
}

// Saves, closes and writes what the run was asked to produce; the exit code.
int FinishRun(const Options& options, Engine& engine, const std::unique_ptr<FrontEnd>& window,
              const FrameSource& source, ReplayWriter& recorder, const FrameTimeSummary& frameTimes,
              const platform::FileSink* logFile) {
    int exitCode = 0;
    engine.prefs().Save();  // a store that cannot save has said so, once
    if (std::string error; !recorder.Close(error)) {
        Say(error);
        exitCode = kRunFailure;
    }
    if (!options.screenshotPath.empty() && window && !SaveScreenshot(options.screenshotPath, *window))
        exitCode = kRunFailure;
    if (logFile && logFile->writeError() != 0) {
        Say("--log could not write " + Quote(options.logPath) +
            " completely: " + std::strerror(logFile->writeError()));
        exitCode = kRunFailure;
    }
    // A replay cut short by a bad line has no end state worth reporting.
    if (!source.failure().empty()) {
        Say(source.failure());
        return kRunFailure;
    }
    if (options.stats) {
        std::printf("median frame time: %.3f ms over %llu frames\n", frameTimes.MedianMs(),
                    static_cast<unsigned long long>(frameTimes.count()));
        if (window) {
            const DesktopStats s = window->Stats();
            std::printf("last frame: %d draw calls, %d instances, %d triangles\n", s.drawCalls, s.instances,
                        s.triangles);
            std::printf("render: median %.3f ms, build %.3f ms\n", s.medianFrameMs, s.lastBuildMs);
        }
    }
    if (options.digest) std::printf("digest: %s\n", FormatDigest(SceneDigest(engine)).c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Say(std::string("the output could not be written: ") + std::strerror(errno));
        exitCode = kRunFailure;
    }
    return exitCode;
}

}  // namespace

int Run(const Options& options) {
    if (std::string error = CheckAssetFolder(options); !error.empty()) {
        Say(error);
        return kUsageExitCode;
    }
    if (!options.levelMap.empty())
        return DrawLevelMaps(options.assetsPath, options.levelMap, options.outPath);
    if (!CheckOutputPaths(options)) return kUsageExitCode;
    if (std::string error = CheckNamedFiles(options); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kUsageExitCode;
    }
    Engine engine;
    std::shared_ptr<platform::FileSink> logFile;
    if (!options.logPath.empty()) {
        logFile = platform::FileSink::Open(options.logPath);
        if (!logFile) {
            Say("--log cannot write " + Quote(options.logPath));
            return kUsageExitCode;
        }
        engine.log.AddSink(logFile);
    }
    // A recording made with the developer page replays with it, whatever this command line says.
    bool developerPage = options.developer;
    if (!options.replayPath.empty()) {
        ReplayReader peek;
        std::string ignored;  // SettleRun reports a bad file
        if (peek.Open(options.replayPath, ignored)) developerPage = developerPage || peek.header().developer;
    }
    std::shared_ptr<content::AssetLibrary> library =
        RegisterScenes(engine, developerPage, options.assetsPath);
    std::unique_ptr<platform::FileWatch> watch = StartWatching(options, *library);

    RunSetup setup;
    if (auto failed = SettleRun(options, engine, setup)) return *failed;
    StudySetup study;
    if (auto failed = SettleStudy(options, setup, study)) return *failed;
    // Every data file the run reads from here on has the study's designer values in it.
    content::AssetOverrides::Scope overrides(study.overrides);
    engine.screen.SetSize(setup.header.width, setup.header.height);
    std::unique_ptr<FrontEnd> window;
    if (auto failed = OpenWindowOrFallBack(options, engine, window, setup)) return *failed;
    if (!setup.replay) setup.header.seed = SeedFor(options, setup);
    if (study.autoplayLevels && !setup.frameLimit)
        setup.frameLimit = static_cast<int>(std::min<long long>(
            static_cast<long long>(*study.autoplayLevels) * kAutoplayFramesPerLevel, INT_MAX));
    if (!setup.replay) setup.header.developer = options.developer;
    if (setup.headless && !setup.replay && !setup.frameLimit) setup.frameLimit = kDefaultHeadlessFrames;

    const std::filesystem::path prefsPath = PrefsPathFor(options, setup.headless);
    engine.SetPrefs(MakePrefs(prefsPath));
    std::optional<platform::ServicesScope> services;
    if (!setup.headless || !options.remoteSettingsPath.empty())
        services.emplace(RunServices(options, setup.headless, prefsPath, window.get()));
    engine.random.Seed(setup.header.seed);

    ReplayWriter recorder;
    if (std::string error;
        !options.recordPath.empty() && !recorder.Open(options.recordPath, setup.header, error)) {
        Say(error);
        return kRunFailure;
    }
    std::unique_ptr<FrameSource> source = std::make_unique<ContentSource>(
        MakeSource(options, window, setup), library, std::move(watch), setup.headless);
    if (!engine.LoadSceneNow(setup.header.scene)) {
        Say("the scene " + Quote(setup.header.scene) + " could not be loaded");
        return kRunFailure;
    }
    FrameTimeSummary frameTimes;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> rowsFile(nullptr, &std::fclose);
    if (!options.autoplayOutPath.empty()) {
        rowsFile.reset(std::fopen(options.autoplayOutPath.c_str(), "wb"));
        if (!rowsFile) {
            Say("--autoplay-out cannot write " + Quote(options.autoplayOutPath) + ": " +
                std::strerror(errno));
            return kRunFailure;
        }
    }
    std::optional<LevelTally> tally;
    if (study.autoplayLevels) tally.emplace(*study.autoplayLevels, study.style, rowsFile.get());
    const auto wallStart = std::chrono::steady_clock::now();
    RunFrames(engine, *source, setup.frameLimit, recorder, frameTimes, tally ? &*tally : nullptr);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (tally) tally->Finish(engine);
    int exitCode = FinishRun(options, engine, window, *source, recorder, frameTimes, logFile.get());
    if (tally && tally->rowsWriteError() != 0) {
        Say("--autoplay-out could not write " + Quote(options.autoplayOutPath) +
            " completely: " + std::strerror(tally->rowsWriteError()));
        exitCode = kRunFailure;
    }
    if (tally && source->failure().empty()) {
        std::printf("%s\n", tally->Summary(engine, wallSeconds).c_str());
        std::fflush(stdout);
    }
    return exitCode;
}

// Draws levels of the asked difficulty from the seed on (the next seed when one fails), checks each as
// a level file is checked, lets the full-skill bot play it from a fresh store and keeps the first it
// wins.
int GenerateLevel(const Options& options) {
    constexpr int kTries = 20;
    const int difficulty = options.difficulty.value_or(1);
    const uint64_t firstSeed = options.seed.value_or(1);
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec) / ("suds-generate-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder, ec);
    int result = kRunFailure;
    for (int attempt = 0; attempt < kTries && result == kRunFailure; ++attempt) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(attempt);
        const std::string text = content::LevelGenerator::Generate(difficulty, seed);
        std::string error;
        std::optional<content::LevelLayout> layout = content::LevelLayout::Parse(text, options.outPath, &error);
        if (!layout) {
            Say("the level drawn from seed " + std::to_string(seed) + " is refused: " + error);
            continue;
        }
        Options trial;
        trial.headless = true;
        trial.autoplayLevels = 1;
        trial.seed = seed;
        trial.prefsPath = (folder / ("trial-" + std::to_string(seed) + ".db")).string();
        content::LevelGenerator::SetTrialLayout(std::move(layout));
        const int played = Run(trial);
        content::LevelGenerator::SetTrialLayout(std::nullopt);
        const bool won = played == 0 && MakePrefs(trial.prefsPath)->GetInt(Data::Level, 1) > 1;
        if (!won) {
            Say("the level drawn from seed " + std::to_string(seed) + " was not won by the bot; drawing again");
            continue;
        }
        std::FILE* out = std::fopen(options.outPath.c_str(), "wb");
        const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (out && std::fclose(out) != 0) Say("--out could not be closed: " + Quote(options.outPath));
        if (!written) {
            Say("--out cannot write " + Quote(options.outPath) + ": " + std::strerror(errno));
            result = kRunFailure;
            break;
        }
        Say("level of difficulty " + std::to_string(difficulty) + " from seed " + std::to_string(seed) +
            " written to " + Quote(options.outPath));
        result = 0;
    }
    fs::remove_all(folder, ec);
    return result;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return kUsageExitCode;
    }
    if (parsed.options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.generateLevel) return GenerateLevel(parsed.options);
    return Run(parsed.options);
}

}  // namespace suds::app
