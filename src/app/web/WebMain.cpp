// The browser front end: options from the page's address, a headless fixed-step run for checks, and
// the played game on a WebGL2 canvas with mouse, touch, keys, resizes, pauses and Web Audio, one
// frame per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/SceneDigest.h"
#include "app/bots/SceneBot.h"
#include "app/web/WebServices.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Log.h"
#include "platform/BrowserPrefs.h"
#include "platform/Services.h"

namespace suds::app::web {

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr float kMaxStep = 0.1f;  // a hidden tab or a stall must not fling the game ahead
constexpr int kDefaultHeadlessFrames = 3600;
constexpr uint64_t kDefaultHeadlessSeed = 1;

// The page's query options: "headless=1&seed=7&frames=3600&scene=UI%20Showcase".
struct WebOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<uint64_t> seed;
    std::optional<int> frames;
    std::string scene;
    int width = 540, height = 960;  // headless screen, as the desktop's default window
    bool fixedSize = false;         // size=WxH: the page's canvas too, in device pixels
    std::string error;
};

std::string UrlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            unsigned v = 0;
            auto [end, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
            if (ec == std::errc() && end == s.data() + i + 3) {
                out += static_cast<char>(v);
                i += 2;
            } else {
                out += s[i];
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

template <class T>
bool Whole(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

WebOptions ParseOptions(int argc, char** argv) {
    WebOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string key = UrlDecode(arg.substr(0, eq));
        const std::string value = eq == std::string::npos ? "1" : UrlDecode(arg.substr(eq + 1));
        uint64_t seed = 0;
        int frames = 0;
        if (key == "headless") {
            o.headless = value != "0";
        } else if (key == "autoplay") {
            o.autoplay = value != "0";
        } else if (key == "seed" && Whole(value, seed)) {
            o.seed = seed;
        } else if (key == "frames" && Whole(value, frames) && frames >= 0) {
            o.frames = frames;
        } else if (key == "size" && value.find('x') != std::string::npos &&
                   Whole(value.substr(0, value.find('x')), o.width) &&
                   Whole(value.substr(value.find('x') + 1), o.height) && o.width > 0 && o.height > 0) {
            o.fixedSize = true;
        } else if (key == "scene") {
            o.scene = value;
        } else if (!key.empty()) {
            o.error = "unknown or bad option '" + key + "=" + value + "'";
        }
    }
    return o;
}

// The bot a headless run plays with, as the desktop's: the scene's own where one knows it, random
// taps elsewhere.
class Autoplay {
public:
    Autoplay(uint64_t seed, int width, int height) : seed_(seed), tapper_(seed, width, height) {
        SceneBots::RegisterAll();
    }
    PointerFrame Next(Engine& engine) {
        const std::string& scene = engine.scenes.ActiveSceneName();
        if (scene != botScene_) {
            botScene_ = scene;
            bot_ = SceneBots::Make(scene, seed_);
        }
        PointerFrame p = bot_ ? bot_->Next(engine) : tapper_.Next();
        if (bot_)
            if (std::string line = bot_->Progress(); !line.empty()) LogInfo("bot: " + line);
        return p;
    }

private:
    uint64_t seed_;
    AutoplayBot tapper_;
    std::string botScene_;
    std::unique_ptr<SceneBot> bot_;
};

void ClearOutsideInput(Engine& engine) {
    engine.input.textTyped.clear();
    engine.input.backspaces = 0;
    engine.input.enterPressed = engine.input.escapePressed = false;
}

std::string StartScene(const Engine& engine, const WebOptions& o) {
    if (!o.scene.empty()) return o.scene;
    if (engine.scenes.SceneCount() > 0) return engine.scenes.SceneNameAt(0);
    auto all = engine.scenes.AllSceneNames();
    return all.empty() ? "" : all.front();
}

// The summary lines a check reads off the page; the same digest as `suds --headless --digest`, and
// the saved preferences as a count and a hash of their stored text.
void PrintSummary(Engine& engine, const std::string& scene, uint64_t seed, int frames) {
    std::string prefs = "unlisted";
    if (const auto* memory = dynamic_cast<const MemoryPrefs*>(&engine.prefs())) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : platform::BrowserPrefs::Encode(*memory)) h = (h ^ c) * 1099511628211ull;
        prefs = std::to_string(memory->Values().size()) + " values " + FormatDigest(h);
        for (const auto& [key, value] : memory->Values()) {
            std::string text;
            if (const int* i = std::get_if<int>(&value))
                text = std::to_string(*i);
            else if (const float* f = std::get_if<float>(&value))
                text = std::to_string(*f);
            else
                text = '"' + std::get<std::string>(value) + '"';
            std::printf("pref %s: %s\n", key.c_str(), text.c_str());
        }
    }
    std::printf("screen: %dx%d%s\n", engine.screen.width, engine.screen.height,
                engine.applicationPaused() ? " paused" : "");
    std::printf("scene: %s\nseed: %llu\nframes: %d\nprefs: %s\ndigest: %s\n", scene.c_str(),
                static_cast<unsigned long long>(seed), frames, prefs.c_str(),
                FormatDigest(SceneDigest(engine)).c_str());
    std::fflush(stdout);
    WebPage::ShowResult();
}

// Every frame exactly 1/60 s with the autoplay bot, in memory, as the desktop's --headless.
int RunHeadless(const WebOptions& o) {
    Engine engine;
    content::RegisterScenes(engine);
    const std::string scene = StartScene(engine, o);
    if (!engine.scenes.Has(scene)) {
        std::fprintf(stderr, "suds: unknown scene '%s'\n", scene.c_str());
        return 2;
    }
    engine.screen.SetSize(o.width, o.height);
    const uint64_t seed = o.seed.value_or(kDefaultHeadlessSeed);
    const int frames = o.frames.value_or(kDefaultHeadlessFrames);
    engine.SetPrefs(std::make_unique<MemoryPrefs>());
    engine.random.Seed(seed);
    Autoplay autoplay(seed, o.width, o.height);
    if (!engine.LoadSceneNow(scene)) {
        std::fprintf(stderr, "suds: the scene '%s' could not be loaded\n", scene.c_str());
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        ClearOutsideInput(engine);
        const PointerFrame pointer = autoplay.Next(engine);
        engine.Step(kStep, pointer);
    }
    engine.prefs().Save();
    PrintSummary(engine, scene, seed, frames);
    return 0;
}

// The played game: state the browser's event callbacks write and the frame callback reads.
struct Game {
    Engine engine;
    WebOptions options;
    std::unique_ptr<WebStorage> storage;
    std::unique_ptr<Autoplay> autoplay;
    std::optional<platform::ServicesScope> services;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::vector<float> mix;
    double lastTime = 0;
    int frames = 0;
    // The pointer: the mouse, or the first touch while any finger is down.
    bool held = false, pressed = false, released = false;
    Vec2 position{0, 0};
    int touches = 0;
    long firstTouch = -1;
    bool hidden = false, blurred = false;
    std::string text;
    int backspaces = 0;
    bool enter = false, escape = false;
    float pixelRatio = 1;
    int width = 0, height = 0;
};

Game* game = nullptr;

// Canvas pixels (CSS size times the device pixel ratio), origin bottom left.
Vec2 ToScreen(double cssX, double cssY) {
    return {static_cast<float>(cssX * game->pixelRatio),
            static_cast<float>(game->height - cssY * game->pixelRatio)};
}

void Press(Vec2 at) {
    game->position = at;
    if (!game->held) game->pressed = true;
    game->held = true;
}
void Release(Vec2 at) {
    game->position = at;
    if (game->held) game->released = true;
    game->held = false;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (game->touches > 0 || e->button != 0) return EM_FALSE;
    const Vec2 at = ToScreen(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        Press(at);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        Release(at);
    else
        game->position = at;
    WebPage::StartAudio();
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    int down = 0;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        const bool ending =
            t.isChanged && (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
        if (!ending) ++down;
        if (game->firstTouch < 0 && type == EMSCRIPTEN_EVENT_TOUCHSTART && t.isChanged)
            game->firstTouch = t.identifier;
        if (t.identifier != game->firstTouch) continue;
        const Vec2 at = ToScreen(t.targetX, t.targetY);
        if (ending) {
            Release(at);
            game->firstTouch = -1;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHSTART && t.isChanged) {
            Press(at);
        } else {
            game->position = at;
        }
    }
    game->touches = down;
    WebPage::StartAudio();  // browsers let sound start only from a tap
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (std::strcmp(e->key, "Backspace") == 0)
        ++game->backspaces;
    else if (std::strcmp(e->key, "Enter") == 0)
        game->enter = true;
    else if (std::strcmp(e->key, "Escape") == 0)
        game->escape = true;
    else if (!e->ctrlKey && !e->metaKey && !e->altKey && e->key[0] && std::strlen(e->key) <= 4 &&
             (static_cast<unsigned char>(e->key[0]) >= 0x80 || std::strlen(e->key) == 1))
        game->text += e->key;  // one character (a UTF-8 sequence): typed text
    else
        return EM_FALSE;
    return EM_TRUE;
}

// Fits the canvas to the page in device pixels; the game's screen is that size.
void FitCanvas() {
    double cssW = 0, cssH = 0;
    game->pixelRatio = static_cast<float>(emscripten_get_device_pixel_ratio());
    if (game->options.fixedSize)
        emscripten_set_element_css_size("#canvas", game->options.width / game->pixelRatio,
                                        game->options.height / game->pixelRatio);
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    game->width = std::max(1, static_cast<int>(cssW * game->pixelRatio + 0.5));
    game->height = std::max(1, static_cast<int>(cssH * game->pixelRatio + 0.5));
    emscripten_set_canvas_element_size("#canvas", game->width, game->height);
    game->engine.screen.SetSize(game->width, game->height);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    FitCanvas();
    return EM_FALSE;
}

void UpdatePause() {
    const bool paused = game->hidden || game->blurred;
    if (paused == game->engine.applicationPaused()) return;
    game->engine.SetApplicationPaused(paused);
    if (paused) game->engine.prefs().Save();  // a hidden tab may be closed without warning
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    game->hidden = e->hidden;
    UpdatePause();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    game->blurred = type == EMSCRIPTEN_EVENT_BLUR;
    UpdatePause();
    return EM_FALSE;
}

void Frame() {
    Game& g = *game;
    const double now = emscripten_get_now();
    float dt = g.options.autoplay
                   ? kStep
                   : std::clamp(static_cast<float>((now - g.lastTime) / 1000.0), 0.f, kMaxStep);
    if (g.frames == 0) dt = kStep;
    g.lastTime = now;
    Engine& engine = g.engine;
    engine.input.textTyped = std::move(g.text);
    engine.input.backspaces = g.backspaces;
    engine.input.enterPressed = g.enter;
    engine.input.escapePressed = g.escape;
    g.text.clear();
    g.backspaces = 0;
    g.enter = g.escape = false;
    PointerFrame pointer{g.held, g.pressed, g.released, g.position,
                         g.touches > 0 ? g.touches : (g.held ? 1 : 0)};
    g.pressed = g.released = false;
    if (g.autoplay) pointer = g.autoplay->Next(engine);
    engine.Step(dt, pointer);
    ++g.frames;

    // Sound: what the mixer makes for this frame's time, queued for the page's audio node.
    const int rate = WebPage::AudioRate();
    if (rate > 0) {
        const int wanted = WebPage::AudioWanted();
        if (wanted > 0) {
            g.mix.assign(static_cast<size_t>(wanted), 0.f);
            engine.audio().Mix(g.mix.data(), wanted, rate);
            WebPage::QueueAudio(g.mix.data(), wanted);
        }
    }

    emscripten_webgl_make_context_current(g.gl);
    glViewport(0, 0, g.width, g.height);
    glClearColor(0.85f, 0.93f, 0.97f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    if (g.options.frames && g.frames >= *g.options.frames) {
        emscripten_cancel_main_loop();
        engine.prefs().Save();
        PrintSummary(engine, engine.scenes.ActiveSceneName(), g.options.seed.value_or(0), g.frames);
    }
}

int RunInPage(const WebOptions& o) {
    game = new Game();  // lives as long as the page
    Game& g = *game;
    g.options = o;
    content::RegisterScenes(g.engine);
    const std::string scene = StartScene(g.engine, o);
    if (!g.engine.scenes.Has(scene)) {
        std::fprintf(stderr, "suds: unknown scene '%s'\n", scene.c_str());
        return 2;
    }
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.antialias = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots read the last frame
    g.gl = emscripten_webgl_create_context("#canvas", &attrs);
    if (g.gl <= 0) {
        LogError("No WebGL2 context could be made: this browser cannot show the game");
        return 1;
    }
    FitCanvas();
    g.storage = std::make_unique<WebStorage>();
    g.engine.SetPrefs(platform::BrowserPrefs::Open(*g.storage));
    platform::ServiceSet set;
    set.urlOpener = std::make_unique<WebUrlOpener>();
    g.services.emplace(std::move(set));
    const uint64_t seed = o.seed.value_or(static_cast<uint64_t>(emscripten_random() * 4294967296.0));
    g.options.seed = seed;
    g.engine.random.Seed(seed);
    if (o.autoplay) g.autoplay = std::make_unique<Autoplay>(seed, g.width, g.height);
    if (!g.engine.LoadSceneNow(scene)) {
        LogError("The scene '" + scene + "' could not be loaded");
        return 1;
    }
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    if (o.frames && *o.frames == 0) {  // only load: what a reload finds in storage
        PrintSummary(g.engine, scene, seed, 0);
        return 0;
    }
    g.lastTime = emscripten_get_now();
    // A player's frames follow the display (requestAnimationFrame); an autoplay page steps on a
    // 60 Hz timer instead, which a headless browser's virtual time drives too.
    emscripten_set_main_loop(Frame, o.autoplay ? 60 : 0, EM_FALSE);
    return 0;
}

}  // namespace

}  // namespace suds::app::web

int main(int argc, char** argv) {
    using namespace suds::app::web;
    const WebOptions options = ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "suds: %s\n", options.error.c_str());
        return 2;
    }
    return options.headless ? RunHeadless(options) : RunInPage(options);
}
