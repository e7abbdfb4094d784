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
#include "app/ReplayFile.h"
#include "app/SceneDigest.h"
#include "app/bots/SceneBot.h"
#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameBuilder.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UiPainter.h"
#include "app/web/WebDevice.h"
#include "app/web/WebServices.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/Log.h"
#include "engine/ui/UISystem.h"
#include "platform/BrowserPrefs.h"
#include "platform/Services.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"
#include "ui/SettingsPanel.h"

namespace suds::app::web {

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr float kMaxStep = 0.1f;  // a hidden tab or a stall must not fling the game ahead
constexpr int kDefaultHeadlessFrames = 3600;
constexpr uint64_t kDefaultHeadlessSeed = 1;
// The sides a size=WxH may have, as the desktop's --size.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;
// In the page's pack, which its loader writes into the file system (see make_site.py).
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";

// The page's query options: "headless=1&seed=7&frames=3600&scene=UI%20Showcase".
struct WebOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<uint64_t> seed;
    std::optional<int> frames;
    std::string scene;
    bool fixedStep = false;         // fixed=1: 1/60 s steps on a 60 Hz timer with the player's input
    bool record = false;            // record=1: the frames' input in the summary, as a replay file
    bool stats = false;             // frame times in the summary, the drawing waited for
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
        } else if (key == "size") {
            const size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !Whole(value.substr(0, x), w) || !Whole(value.substr(x + 1), h) ||
                w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide) {
                o.error = "size needs WIDTHxHEIGHT with sides from " + std::to_string(kMinSide) + " to " +
                          std::to_string(kMaxSide) + " (e.g. 540x960), got '" + value + "'";
                return o;
            }
            o.width = w;
            o.height = h;
            o.fixedSize = true;
        } else if (key == "fixed") {
            o.fixedStep = value != "0";
        } else if (key == "record") {
            o.record = value != "0";
        } else if (key == "stats") {
            o.stats = value != "0";
        } else if (key == "scene") {
            o.scene = value;
        } else if (!key.empty()) {
            o.error = "unknown or bad option '" + key + "=" + value + "'";
            return o;
        }
    }
    return o;
}

// A start that cannot go on: the reason on the console and on the page, where a player sees it.
int Fail(const std::string& why, int code) {
    std::fprintf(stderr, "suds: %s\n", why.c_str());
    WebPage::ShowError(why);
    return code;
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
    if (!engine.scenes.Has(scene)) return Fail("unknown scene '" + scene + "'", 2);
    engine.screen.SetSize(o.width, o.height);
    const uint64_t seed = o.seed.value_or(kDefaultHeadlessSeed);
    const int frames = o.frames.value_or(kDefaultHeadlessFrames);
    engine.SetPrefs(std::make_unique<MemoryPrefs>());
    engine.random.Seed(seed);
    Autoplay autoplay(seed, o.width, o.height);
    if (!engine.LoadSceneNow(scene)) return Fail("the scene '" + scene + "' could not be loaded", 1);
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
    // Drawing, as the desktop window does it.
    FontAtlas font;
    std::unique_ptr<TextCache> textCache;
    std::unique_ptr<UiPainter> painter;
    FrameBuilder builder;
    std::unique_ptr<GlRenderer> renderer;
    FrameData frame;
    std::vector<float> mix;
    double lastTime = 0;
    int frames = 0;
    // With stats=1: each frame's work (simulation, building, drawing until the GPU is done) and the
    // time from one frame's start to the next, in milliseconds.
    std::vector<float> workMs, stepMs, intervalMs;
    bool keyboardShown = false;
    bool contextLost = false;
    bool drawQueued = false, firstDrawn = false;
    // With record=1: what each frame received, as the desktop's --record writes it.
    std::string replay;
    ScreenSize recordedSize;
    bool recordedPaused = false;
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

// Canvas pixels (CSS size times the device pixel ratio), origin bottom left, from the page's client
// coordinates: the window's own mouse-ups and moves arrive relative to the window, not the canvas.
Vec2 ToScreen(long clientX, long clientY) {
    const Vec2 corner = WebPage::CanvasCorner();
    return {static_cast<float>((static_cast<double>(clientX) - corner.x) * game->pixelRatio),
            static_cast<float>(game->height - (static_cast<double>(clientY) - corner.y) * game->pixelRatio)};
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
    const Vec2 at = ToScreen(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        Press(at);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        Release(at);
    else
        game->position = at;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) WebPage::StartAudio();  // browsers let sound start on a click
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
        const Vec2 at = ToScreen(t.clientX, t.clientY);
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
    WebPage::StartAudio();
    if (std::strcmp(e->key, "Backspace") == 0)
        ++game->backspaces;
    else if (std::strcmp(e->key, "Enter") == 0)
        game->enter = true;
    else if (std::strcmp(e->key, "Escape") == 0)
        game->escape = true;
    else if (game->keyboardShown)
        return EM_FALSE;  // the page's text box hands its text over itself (WebPage::TakeTyped)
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
    int canvasW = 0, canvasH = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
    // Setting the size clears the canvas, even to the size it has.
    if (canvasW != game->width || canvasH != game->height)
        emscripten_set_canvas_element_size("#canvas", game->width, game->height);
    Screen& screen = game->engine.screen;
    // A phone's notch and home bar (the page's safe-area insets) stay out of the safe area.
    const float h = static_cast<float>(game->height);
    const float bottom = std::clamp(WebPage::SafeInset(false) * game->pixelRatio, 0.f, h);
    const float top = std::clamp(WebPage::SafeInset(true) * game->pixelRatio, 0.f, h - bottom);
    const Rect safe{0, bottom, static_cast<float>(game->width), h - bottom - top};
    if (screen.width != game->width || screen.height != game->height || screen.safeArea != safe) {
        screen.SetSize(game->width, game->height);
        screen.safeArea = safe;
    }
    screen.dpi = 160.f * game->pixelRatio;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    FitCanvas();
    return EM_FALSE;
}

void UpdatePause() {
    const bool paused = game->hidden || game->blurred;
    if (paused == game->engine.applicationPaused()) return;
    game->engine.SetApplicationPaused(paused);
    WebPage::PauseAudio(paused);
    if (paused) game->engine.prefs().Save();  // a hidden tab may be closed without warning
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    game->hidden = e->hidden;
    UpdatePause();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void*) {
    // The window's own focus only: a field or the canvas losing focus inside the page is no pause.
    if (std::strcmp(e->nodeName, "#window") != 0) return EM_FALSE;
    game->blurred = type == EMSCRIPTEN_EVENT_BLUR;
    UpdatePause();
    return EM_FALSE;
}

// Draws the active scene and the screen-space UI, as the desktop window's Render does.
void Render(Game& g) {
    // The lost event comes a moment after the loss: until then the context answers nothing.
    if (g.contextLost || !g.renderer || emscripten_is_webgl_context_lost(g.gl)) return;
    Engine& engine = g.engine;
    emscripten_webgl_make_context_current(g.gl);
    engine.ui().RefreshLayout();
    g.builder.Build(engine, g.frame);
    g.frame.ui.clear();
    g.painter->Paint(engine, g.frame.ui);
    g.textCache->EndFrame();
    g.renderer->Draw(g.frame, g.width, g.height);
}

// A phone may take the WebGL context away (memory pressure, a switch of apps): the game plays on
// undrawn until the browser gives it back, and the renderer then starts over with fresh GL objects.
EM_BOOL OnContextLost(int, const void*, void*) {
    LogWarning("The WebGL context was lost; drawing resumes when the browser restores it");
    game->contextLost = true;
    game->renderer.reset();  // the calls on a lost context do nothing
    return EM_TRUE;          // (prevented) asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    emscripten_webgl_make_context_current(game->gl);
    auto fresh = std::make_unique<GlRenderer>();
    if (!fresh->Init(game->font)) {
        LogError("The restored WebGL context cannot draw the game");
        return EM_TRUE;
    }
    game->renderer = std::move(fresh);
    game->contextLost = false;
    LogInfo("The WebGL context is back");
    return EM_TRUE;
}

// A phone shows its on-screen keyboard for a focused text box of the page only: the game's focused
// field is mirrored there.
void SyncKeyboard(Game& g) {
    const bool want = g.engine.ui().focusedField() != nullptr;
    if (want == g.keyboardShown) return;
    g.keyboardShown = want;
    WebPage::ShowKeyboard(want);
}

float Median(std::vector<float> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

float Percentile90(std::vector<float> v) {
    if (v.empty()) return 0;
    const size_t at = v.size() * 9 / 10;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
    return v[at];
}

void PrintFrameTimes(const Game& g) {
    const RenderStats r = g.renderer ? g.renderer->stats() : RenderStats{};
    std::printf("frame work ms: median %.2f, 90th percentile %.2f over %zu frames\n", Median(g.workMs),
                Percentile90(g.workMs), g.workMs.size());
    std::printf("simulation ms: median %.2f, 90th percentile %.2f\n", Median(g.stepMs),
                Percentile90(g.stepMs));
    std::printf("frame interval ms: median %.2f, 90th percentile %.2f\n", Median(g.intervalMs),
                Percentile90(g.intervalMs));
    std::printf("last frame: %d draw calls, %d instances, %d triangles\n", r.drawCalls, r.instances,
                r.triangles);
}

// This frame's input, resize and pause as a replay line; a desktop replay of the lines plays the game
// the page played.
void Record(Game& g, float dt, const PointerFrame& pointer) {
    const Engine& engine = g.engine;
    ReplayFrame f;
    f.dt = dt;
    f.pointer = pointer;
    f.text = engine.input.textTyped;
    f.backspaces = engine.input.backspaces;
    f.enter = engine.input.enterPressed;
    f.escape = engine.input.escapePressed;
    const ScreenSize size{engine.screen.width, engine.screen.height};
    if (size != g.recordedSize) f.screenSize = size;
    g.recordedSize = size;
    if (engine.applicationPaused() != g.recordedPaused) f.paused = engine.applicationPaused();
    g.recordedPaused = engine.applicationPaused();
    g.replay += FormatFrame(f) + "\n";
}

EM_BOOL DrawQueued(double, void*) {
    Game& g = *game;
    g.drawQueued = false;
    Render(g);
    if (!g.firstDrawn) WebPage::FirstFrame();
    g.firstDrawn = true;
    return EM_FALSE;
}

void Frame() {
    Game& g = *game;
    const double now = emscripten_get_now();
    const bool fixed = g.options.autoplay || g.options.fixedStep;
    WebPage::BeforeFrame(g.frames);
    float dt = fixed ? kStep : std::clamp(static_cast<float>((now - g.lastTime) / 1000.0), 0.f, kMaxStep);
    if (g.frames == 0) dt = kStep;
    if (g.options.stats && g.frames > 0) g.intervalMs.push_back(static_cast<float>(now - g.lastTime));
    g.lastTime = now;
    Engine& engine = g.engine;
    // A zoom or a move to another screen changes the device pixel ratio without a resize on some
    // browsers.
    if (static_cast<float>(emscripten_get_device_pixel_ratio()) != g.pixelRatio) FitCanvas();
    engine.input.textTyped = std::move(g.text) + WebPage::TakeTyped();
    engine.input.backspaces = g.backspaces;
    engine.input.enterPressed = g.enter;
    engine.input.escapePressed = g.escape;
    g.text.clear();
    g.backspaces = 0;
    g.enter = g.escape = false;
    PointerFrame pointer{g.held, g.pressed, g.released, g.position,
                         g.touches > 0 ? g.touches : (g.held ? 1 : 0)};
    g.pressed = g.released = false;
    // The phone's back gesture is the game's back key where the game has a use for it: during play
    // it opens the pause panel, on the settings panel it goes back to the pause panel. Elsewhere (the
    // pause panel up, a start panel) the browser goes back as it would, leaving the page.
    if (WebPage::TakeBack()) {
        const bool toGame =
            PanelManager::IsPanelActive<GamePlayPanel>() || PanelManager::IsPanelActive<SettingsPanel>();
        LogInfo(toGame ? "The back gesture goes to the game" : "The back gesture leaves the page");
        if (toGame) engine.input.escapePressed = true;
        WebPage::BackAnswered(toGame);
    }
    if (g.autoplay) pointer = g.autoplay->Next(engine);
    if (g.options.record) Record(g, dt, pointer);
    const double stepStart = emscripten_get_now();
    engine.Step(dt, pointer);
    if (g.options.stats) g.stepMs.push_back(static_cast<float>(emscripten_get_now() - stepStart));
    ++g.frames;
    SyncKeyboard(g);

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

    if (fixed && !g.options.stats) {
        // Stepped on a timer, drawn when the browser's next frame comes (see RunInPage).
        if (!g.drawQueued) g.drawQueued = emscripten_request_animation_frame(DrawQueued, nullptr) != 0;
    } else {
        Render(g);
        if (!g.firstDrawn) WebPage::FirstFrame();
        g.firstDrawn = true;
    }
    // A back gesture asked for the pause panel: if it is up, the next back may leave the page.
    if (g.options.stats) {
        // Reading one pixel waits for the GPU to finish the frame, so the time includes the drawing.
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        g.workMs.push_back(static_cast<float>(emscripten_get_now() - now));
    }

    if (g.options.frames && g.frames >= *g.options.frames) {
        emscripten_cancel_main_loop();
        engine.prefs().Save();
        if (g.options.stats) PrintFrameTimes(g);
        if (g.options.record) std::printf("replay begin\n%sreplay end\n", g.replay.c_str());
        PrintSummary(engine, engine.scenes.ActiveSceneName(), g.options.seed.value_or(0), g.frames);
    }
}

int RunInPage(const WebOptions& o) {
    game = new Game();  // lives as long as the page
    Game& g = *game;
    g.options = o;
    content::RegisterScenes(g.engine);
    const std::string scene = StartScene(g.engine, o);
    if (!g.engine.scenes.Has(scene)) return Fail("unknown scene '" + scene + "'", 2);
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // The renderer draws into its own target and copies it to the canvas, which a multisampled canvas
    // would refuse; an opaque canvas keeps the page's colour from showing through the game's alpha.
    attrs.antialias = EM_FALSE;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots read the last frame
    g.gl = emscripten_webgl_create_context("#canvas", &attrs);
    if (g.gl <= 0) return Fail("No WebGL2 context could be made: this browser cannot show the game", 1);
    emscripten_webgl_make_context_current(g.gl);
    g.font.Load(kFontPath);  // logs and draws shapes without text when the page lacks it
    g.textCache = std::make_unique<TextCache>(g.font);
    g.painter = std::make_unique<UiPainter>(g.font, *g.textCache);
    g.builder.SetTextCache(g.textCache.get());
    g.builder.SetUiPainter(g.painter.get());
    g.renderer = std::make_unique<GlRenderer>();
    if (!g.renderer->Init(g.font))
        return Fail("The game's shaders do not compile in this browser's WebGL2", 1);
    FitCanvas();
    g.storage = std::make_unique<WebStorage>();
    g.engine.SetPrefs(platform::BrowserPrefs::Open(*g.storage));
    platform::ServiceSet set;
    set.urlOpener = std::make_unique<WebUrlOpener>();
    // A headless page plays as the desktop's headless run does: no settings, nothing felt.
    if (!o.headless) {
        set.haptics = MakeWebHaptics();
        set.analytics = FetchRemoteSettings();
    }
    g.services.emplace(std::move(set));
    const uint64_t seed = o.seed.value_or(static_cast<uint64_t>(emscripten_random() * 4294967296.0));
    g.options.seed = seed;
    g.engine.random.Seed(seed);
    if (o.autoplay) g.autoplay = std::make_unique<Autoplay>(seed, g.width, g.height);
    if (o.record) {
        g.recordedSize = {g.engine.screen.width, g.engine.screen.height};
        g.replay = FormatHeader({seed, scene, g.recordedSize.width, g.recordedSize.height}) + "\n";
    }
    if (!g.engine.LoadSceneNow(scene)) return Fail("The scene '" + scene + "' could not be loaded", 1);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    if (o.frames && *o.frames == 0) {  // only load: what a reload finds in storage
        PrintSummary(g.engine, scene, seed, 0);
        return 0;
    }
    g.lastTime = emscripten_get_now();
    // A player's frames follow the display (requestAnimationFrame). An autoplay or fixed-step page
    // steps on a 60 Hz timer instead, which a headless browser's virtual time drives too, and draws
    // in the browser's animation frames, when the browser shows one (none while the tab is hidden).
    emscripten_set_main_loop(Frame, o.autoplay || o.fixedStep ? 60 : 0, EM_FALSE);
    return 0;
}

}  // namespace

}  // namespace suds::app::web

int main(int argc, char** argv) {
    using namespace suds::app::web;
    const WebOptions options = ParseOptions(argc, argv);
    if (!options.error.empty()) return Fail(options.error, 2);
    return options.headless ? RunHeadless(options) : RunInPage(options);
}
