// SDL2 window, OpenGL context, event pump, audio queue, frame pacing and screenshots.
#include "app/desktop/DesktopWindow.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameBuilder.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/PngFile.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UiPainter.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UISystem.h"

#ifndef SUDS_FONT_DIR
// Used when the build defines no font directory of its own; Open adds "/DejaVuSans.ttf" to it.
#define SUDS_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace suds::app {
namespace {

// A request, not a promise: the device may be opened at another rate, so PlayAudio mixes at
// audioSpec.freq and comes back to this value only when that is not positive.
constexpr int kSampleRate = 48000;
// Enough queued sound to ride out a slow frame, short enough that a sound starts promptly.
constexpr float kQueueSeconds = 0.06f;
// Frame times kept for the median in Stats, about four seconds' worth at 60 frames a second.
constexpr size_t kFrameHistory = 240;

// Counts from an arbitrary start, so only the difference between two calls means anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Everything the window owns, plus the input state carried from one poll to the next. It exists
// from construction, but the window, the context and the text objects appear only in Open, so
// methods that can run earlier test for them.
struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    std::string openError;
    SDL_GLContext gl = nullptr;
    // Set as soon as SDL's audio subsystem starts, even if no device opens after that, so the
    // destructor quits exactly what was started.
    bool audioInit = false;
    // Zero means no sound, and PlayAudio then does nothing.
    SDL_AudioDeviceID audio = 0;
    SDL_AudioSpec audioSpec{};
    std::vector<float> mono;
    std::vector<float> interleaved;

    FontAtlas font;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<UiPainter> painter;
    FrameBuilder builder;
    std::unique_ptr<GlRenderer> renderer = std::make_unique<GlRenderer>();
    FrameData frame;

    // Lives across polls: held and position carry over, while pressed and released are cleared at
    // the start of each PollFrame.
    PointerFrame pointer;
    // Meaningful only while fingerDown is true: the one finger that drives the pointer.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    // Counts all fingers on the screen, including those that do not drive the pointer.
    int fingers = 0;
    bool mouseDown = false;
    bool appPaused = false;
    int drawableW = 0, drawableH = 0;
    float safeTop = 0, safeBottom = 0;
    std::string title;

    double lastWait = 0;
    std::deque<float> frameMs;
    float buildMs = 0;
    int frames = 0;

    // Mouse events come in window units from the top left, while the engine works in drawable
    // pixels from the bottom left. With a 400x300 window and an 800x600 drawable, (100, 50)
    // becomes (100 * 2, (300 - 50) * 2) = (200, 500).
    Vec2 WindowToScreen(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(wh, 1));
        return {x * sx, (static_cast<float>(wh) - y) * sy};
    }

    void SyncScreen(Engine& engine) {
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        float w = static_cast<float>(drawableW), h = static_cast<float>(drawableH);
        // The bottom inset is clamped first and the top gets at most what is left, so the safe
        // height cannot go below zero. For a height of 1000 with insets of 50 below and 100 above,
        // the safe area starts at 50 and is 850 high.
        float bottom = std::clamp(safeBottom, 0.f, h), top = std::clamp(safeTop, 0.f, h - bottom);
        Rect safe{0, bottom, w, h - bottom - top};
        if (engine.screen.width != drawableW || engine.screen.height != drawableH ||
            engine.screen.safeArea != safe) {
            engine.screen.SetSize(drawableW, drawableH);
            engine.screen.safeArea = safe;
        }
        int ww = 1;
        SDL_GetWindowSize(window, &ww, nullptr);
        // One window unit counts as 1/160 inch, so a drawable twice as wide as its window gives
        // 320.
        engine.screen.dpi = 160.f * static_cast<float>(drawableW) / static_cast<float>(std::max(ww, 1));
    }

    void SyncTitle(Engine& engine) {
        std::string name = engine.scenes.ActiveSceneName();
        // The escapes are the UTF-8 bytes of a long dash. The space after them matters: a hex
        // escape swallows any hex digits that follow it.
        std::string want = name.empty() ? "Suds" : "Suds \xE2\x80\x94 " + name;
        if (want != title) {
            title = want;
            SDL_SetWindowTitle(window, title.c_str());
        }
    }

    // One user action can send several window events, such as focus lost and then minimized; the
    // engine hears only of real changes.
    void SetPaused(Engine& engine, bool paused) {
        if (paused == appPaused) return;
        appPaused = paused;
        engine.SetApplicationPaused(paused);
    }

    // Sound is optional: each failure logs a warning and leaves audio at zero, and Open still
    // succeeds.
    void OpenAudio() {
        auto fallback = [](const std::string& why) { LogWarning("No sound: " + why); };
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            fallback(SDL_GetError());
            return;
        }
        audioInit = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver && std::strcmp(driver, "dummy") == 0) {
            fallback("the audio driver is \"dummy\"");
            return;
        }
        // The zeroed spec has no callback, which is what lets PlayAudio push samples with
        // SDL_QueueAudio. Rate and channel count may differ in what SDL returns, but a format
        // change is not allowed, so samples stay 32-bit floats as PlayAudio's byte arithmetic
        // expects.
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &audioSpec,
                                    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (!audio) {
            fallback(SDL_GetError());
            return;
        }
        // SDL opens devices paused; zero starts playback.
        SDL_PauseAudioDevice(audio, 0);
    }

    void HandleWindowEvent(Engine& engine, const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                SetPaused(engine, true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                SetPaused(engine, false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                // Done at once rather than after the event loop, so later mouse and finger events
                // in the same poll are converted with the new size.
                SyncScreen(engine);
                break;
            default:
                break;
        }
    }

    void Press(Vec2 p) {
        pointer.held = pointer.pressed = true;
        pointer.position = p;
    }
    // Leaves pressed alone, so a tap that starts and ends within one poll is reported with both
    // pressed and released set and held false.
    void Release(Vec2 p) {
        pointer.held = false;
        pointer.released = true;
        pointer.position = p;
    }

    // Returns false on quit.
    bool Handle(Engine& engine, const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(engine, e.window);
                break;
            // Touches arrive as fingers; SDL's copies of them as mouse events are ignored.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    !fingerDown) {
                    mouseDown = true;
                    Press(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // The mouseDown test drops the release of a press that was ignored because a
                // finger was down.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    Release(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                // No button is needed: the position follows a hovering mouse too, unless a finger
                // owns the pointer.
                if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown)
                    pointer.position =
                        WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
                ++fingers;
                // The first contact keeps the pointer until it lifts. A second finger is only
                // counted, and does not take over when the first one goes up.
                if (!fingerDown && !mouseDown) {
                    fingerDown = true;
                    finger = e.tfinger.fingerId;
                    // SDL gives finger positions as fractions of the window from the top left. On
                    // an 800x600 drawable, (0.25, 0.1) becomes (200, 540).
                    Press({e.tfinger.x * static_cast<float>(drawableW),
                           (1.f - e.tfinger.y) * static_cast<float>(drawableH)});
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown && e.tfinger.fingerId == finger)
                    pointer.position = {e.tfinger.x * static_cast<float>(drawableW),
                                        (1.f - e.tfinger.y) * static_cast<float>(drawableH)};
                break;
            case SDL_FINGERUP:
                // The floor keeps the count from going negative when a finger goes up whose press
                // was not seen.
                fingers = std::max(0, fingers - 1);
                if (fingerDown && e.tfinger.fingerId == finger) {
                    fingerDown = false;
                    Release({e.tfinger.x * static_cast<float>(drawableW),
                             (1.f - e.tfinger.y) * static_cast<float>(drawableH)});
                }
                break;
            case SDL_TEXTINPUT:
                engine.input.textTyped += e.text.text;
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_BACKSPACE:
                        // Counted rather than flagged, since a held key repeats as further
                        // key-down events and several can arrive in one poll.
                        ++engine.input.backspaces;
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        engine.input.enterPressed = true;
                        break;
                    case SDLK_ESCAPE:
                        engine.input.escapePressed = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        return true;
    }
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}

// Order matters: the audio device closes before its subsystem, the painter goes before the text
// cache it was built on, and the context goes before its window. Each handle is tested because
// Open may have stopped part way or not run.
DesktopWindow::~DesktopWindow() {
    Impl& w = *impl_;
    if (w.audio) SDL_CloseAudioDevice(w.audio);
    // GL objects go while their context is still current.
    w.painter.reset();
    w.text.reset();
    w.renderer.reset();
    if (w.gl) SDL_GL_DeleteContext(w.gl);
    if (w.window) SDL_DestroyWindow(w.window);
    if (w.audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL's video stays up until the process ends, with the OpenGL driver (see Open): the next
    // window opens faster, and shutting the driver down would only free what exit frees anyway.
}

// Filled only when Open fails for lack of a visible display with offscreenFallback off; its other
// failures go to the log.
const std::string& DesktopWindow::openError() const {
    return impl_->openError;
}

bool DesktopWindow::Open(Engine& engine, const DesktopOptions& options) {
    Impl& w = *impl_;
    if (w.window) return true;
    w.openError.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // No display at all (a server, a container): SDL's offscreen driver still renders, which is
        // what screenshots and tests need. An explicit SDL_VIDEODRIVER is respected as given.
        std::string why = SDL_GetError();
        if (!options.offscreenFallback) {
            w.openError = why;
            return false;
        }
        // The hint would not override the environment variable, so a driver chosen there is not
        // retried. The log uses the saved reason because the second attempt replaces SDL's error
        // text.
        if (SDL_getenv("SDL_VIDEODRIVER") || !SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen") ||
            SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            LogError("No video: " + why);
            return false;
        }
        LogWarning("No display (" + why + "): drawing offscreen");
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL can start successfully on a driver that displays nothing, for example one named in the
    // environment. A caller that refused the fallback gets a failure for that as well.
    if (!options.offscreenFallback && (driver == "offscreen" || driver == "dummy")) {
        w.openError = "SDL's '" + driver + "' video driver shows nothing";
        return false;
    }
    // These must precede SDL_CreateWindow, which picks the window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    w.window = SDL_CreateWindow("Suds", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w.window) {
        LogError(std::string("Could not open the window: ") + SDL_GetError());
        return false;
    }
    w.gl = SDL_GL_CreateContext(w.window);
    if (!w.gl) {
        LogError(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w.window);
        // Cleared so that PollFrame and Render see no window and a later Open tries again.
        w.window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(w.window, w.gl);
    // One more reference keeps the driver loaded until the process ends: unloading it at shutdown
    // gains nothing, and leak checkers would report the driver's own allocations as ours.
    SDL_GL_LoadLibrary(nullptr);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // With no wait in the buffer swap, WaitFrame alone sets the pace.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    w.font.Load(std::string(SUDS_FONT_DIR) + "/DejaVuSans.ttf");
    w.text = std::make_unique<TextCache>(w.font);
    w.painter = std::make_unique<UiPainter>(w.font, *w.text);
    // The builder gets plain pointers; ownership stays with Impl.
    w.builder.SetTextCache(w.text.get());
    w.builder.SetUiPainter(w.painter.get());
    if (!w.renderer->Init(w.font)) return false;

    w.safeTop = options.safeInsetTop;
    w.safeBottom = options.safeInsetBottom;
    w.SyncScreen(engine);
    w.SyncTitle(engine);
    // SDL sends typed text only while text input is on, so it stays on from here.
    SDL_StartTextInput();
    w.OpenAudio();
    // Starting from zero instead would make the first WaitFrame return its 0.1 second ceiling.
    w.lastWait = Seconds();
    return true;
}

bool DesktopWindow::PollFrame(Engine& engine, PointerFrame& pointer) {
    Impl& w = *impl_;
    if (!w.window) return false;
    w.pointer.pressed = w.pointer.released = false;
    bool open = true;
    SDL_Event e;
    // A quit does not end the loop: the rest of the queue is still handled, so the pointer
    // returned with false is complete.
    while (SDL_PollEvent(&e))
        if (!w.Handle(engine, e)) open = false;
    // Real fingers take precedence; without them a held mouse button counts as one touch.
    w.pointer.touchCount = w.fingers > 0 ? w.fingers : w.mouseDown ? 1 : 0;
    w.SyncScreen(engine);
    pointer = w.pointer;
    return open;
}

void DesktopWindow::Render(Engine& engine) {
    Impl& w = *impl_;
    if (!w.window) return;
    double start = Seconds();
    w.SyncScreen(engine);
    w.SyncTitle(engine);
    engine.ui().RefreshLayout();
    w.builder.Build(engine, w.frame);
    // Emptied after Build, so the list drawn holds just what the painter adds.
    w.frame.ui.clear();
    w.painter->Paint(engine, w.frame.ui);
    w.text->EndFrame();
    // Covers layout, building and painting, but not the GL drawing below.
    w.buildMs = static_cast<float>((Seconds() - start) * 1000.0);
    w.renderer->Draw(w.frame, w.drawableW, w.drawableH);
    SDL_GL_SwapWindow(w.window);
    // Includes the swap, so with vsync on it also contains the wait for the display.
    w.frameMs.push_back(static_cast<float>((Seconds() - start) * 1000.0));
    if (w.frameMs.size() > kFrameHistory) w.frameMs.pop_front();
    ++w.frames;
}

// Tops the queue up to kQueueSeconds instead of mixing one frame's worth, hence the unused time
// step. At 48000 Hz the target is 2880 samples per channel; a stereo queue of 7680 bytes holds
// 7680 / (4 * 2) = 960, so 1920 more are mixed.
void DesktopWindow::PlayAudio(Engine& engine, float) {
    Impl& w = *impl_;
    if (!w.audio) return;
    int channels = std::max<int>(w.audioSpec.channels, 1);
    int rate = w.audioSpec.freq > 0 ? w.audioSpec.freq : kSampleRate;
    int queued =
        static_cast<int>(SDL_GetQueuedAudioSize(w.audio) / (sizeof(float) * static_cast<size_t>(channels)));
    int wanted = static_cast<int>(kQueueSeconds * static_cast<float>(rate)) - queued;
    if (wanted <= 0) return;
    w.mono.assign(static_cast<size_t>(wanted), 0.f);
    engine.audio().Mix(w.mono.data(), wanted, rate);
    const float* data = w.mono.data();
    // The mix is mono, so each sample is repeated for every channel: a, b becomes a, a, b, b in
    // stereo.
    if (channels > 1) {
        w.interleaved.resize(static_cast<size_t>(wanted * channels));
        for (int i = 0; i < wanted; ++i)
            for (int c = 0; c < channels; ++c)
                w.interleaved[static_cast<size_t>(i * channels + c)] = w.mono[static_cast<size_t>(i)];
        data = w.interleaved.data();
    }
    // The size is in bytes. SDL copies the data, so both buffers can be reused on the next call.
    SDL_QueueAudio(w.audio, data,
                   static_cast<Uint32>(static_cast<size_t>(wanted * channels) * sizeof(float)));
}

bool DesktopWindow::ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) const {
    return impl_->window && impl_->renderer->ReadPixels(rgb, width, height);
}

bool DesktopWindow::WriteFramePng(const std::string& path, std::string& error) const {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!ReadFrame(rgb, width, height)) {
        error = "no frame was rendered";
        return false;
    }
    return WritePng(path, rgb, width, height, error);
}

bool DesktopWindow::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!ReadFrame(rgb, width, height)) {
        LogError("No frame to save as " + path);
        return false;
    }
    // OpenGL reads bottom row first; a PNG starts at the top.
    std::vector<uint8_t> flipped(rgb.size());
    // Three bytes per pixel with no padding between rows; also the stride given to the PNG writer.
    size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &rgb[static_cast<size_t>(height - 1 - y) * row],
                    row);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
        LogError("Could not write the screenshot " + path);
        return false;
    }
    return true;
}

// Paces the loop and returns the seconds since the previous call. At 60 frames a second with 10 ms
// already used, 6.67 ms remain: SDL_Delay gets 5 after truncation and the loop spins out the rest.
// A target of zero or less skips the wait and just measures.
float DesktopWindow::WaitFrame(Engine& engine) {
    Impl& w = *impl_;
    int fps = engine.time.targetFrameRate;
    double now = Seconds();
    if (fps > 0) {
        double due = w.lastWait + 1.0 / fps;
        // Sleep most of the way, then spin the last millisecond: SDL_Delay overshoots.
        if (due - now > 0.002) SDL_Delay(static_cast<Uint32>((due - now - 0.001) * 1000.0));
        while ((now = Seconds()) < due) {
        }
    }
    float dt = static_cast<float>(now - w.lastWait);
    // Taken from the actual time, not from due, so a late frame is not followed by shortened ones
    // to catch up.
    w.lastWait = now;
    // A stall (a dragged window, a debugger) must not become one giant simulation step.
    return std::clamp(dt, 0.f, 0.1f);
}

bool DesktopWindow::Rumble(std::span<const int> pattern) {
    return rumble_.Play(pattern);
}

DesktopStats DesktopWindow::Stats() const {
    const Impl& w = *impl_;
    DesktopStats s;
    s.frames = w.frames;
    s.drawCalls = w.renderer->stats().drawCalls;
    s.instances = w.renderer->stats().instances;
    s.triangles = w.renderer->stats().triangles;
    // The text cache exists only after Open, unlike the renderer, which is made together with
    // Impl.
    s.textRebuilds = w.text ? w.text->rebuilds() : 0;
    s.audio = w.audio != 0;
    s.lastBuildMs = w.buildMs;
    if (!w.frameMs.empty()) {
        s.lastFrameMs = w.frameMs.back();
        // Sorted in a copy, because frameMs must stay in time order for Render to drop its oldest
        // entry. With an even count the upper middle value is taken: 4, 1, 3, 2 gives 3.
        std::vector<float> sorted(w.frameMs.begin(), w.frameMs.end());
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        s.medianFrameMs = sorted[sorted.size() / 2];
    }
    return s;
}

// Drawable pixels per window unit: 1600 pixels across an 800-unit window gives 2. Without a window
// it is 1.
float DesktopWindow::PixelScale() const {
    const Impl& w = *impl_;
    if (!w.window) return 1.f;
    int ww = 1;
    SDL_GetWindowSize(w.window, &ww, nullptr);
    return static_cast<float>(w.drawableW) / static_cast<float>(std::max(ww, 1));
}

uint32_t DesktopWindow::WindowId() const {
    return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

// As of the last SyncScreen, and zero by zero before Open.
Vec2 DesktopWindow::DrawableSize() const {
    return {static_cast<float>(impl_->drawableW), static_cast<float>(impl_->drawableH)};
}

// In window units, not drawable pixels, so it differs from DrawableSize on a high-density display;
// zero without a window.
int DesktopWindow::WindowHeight() const {
    int h = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, nullptr, &h);
    return h;
}

}  // namespace suds::app
