// What the run loop asks of a front end with a window, and where the desktop one comes from.
// The desktop front end (SDL2, OpenGL, sound) lives in a module of its own beside the game binary,
// loaded only when a run wants a window: a headless run (bots, replays, tests, the balance tool)
// never loads the windowing, graphics or sound libraries at all.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace suds {
class Engine;
}

namespace suds::app {

// What the last frames cost, for --stats and the stress test.
struct DesktopStats {
    int frames = 0;
    int drawCalls = 0;  // of the last frame
    int instances = 0;
    int triangles = 0;
    int textRebuilds = 0;     // text meshes rebuilt since the window opened
    float lastFrameMs = 0;    // building and drawing the last frame, presenting included
    float medianFrameMs = 0;  // over the last 240 frames
    float lastBuildMs = 0;    // of that, walking the scene and the UI into batches
    bool audio = false;       // a sound device is open
};

struct DesktopOptions {
    int width = 540;  // portrait phone shape by default
    int height = 960;
    bool vsync = true;
    bool hidden = false;  // tests may render without showing the window
    // Simulates a phone's notch and home bar: pixels at the top and bottom kept out of the safe area.
    float safeInsetTop = 0;
    float safeInsetBottom = 0;
    // Off: when no real screen answers, Open fails (see openError) instead of drawing on SDL's
    // offscreen driver, where a player would never see the game.
    bool offscreenFallback = true;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Opens the window and its drawing context; false (with a log line) when none can be had.
    virtual bool Open(Engine& engine, const DesktopOptions& options) = 0;
    // Why the last Open found no screen while offscreenFallback was off; empty when it logged why.
    virtual const std::string& openError() const = 0;
    // Pumps window events into this frame's pointer state, keys, screen size and pause; false once
    // the window is closed.
    virtual bool PollFrame(Engine& engine, PointerFrame& pointer) = 0;
    // Draws the active scene and the screen-space UI, and presents.
    virtual void Render(Engine& engine) = 0;
    // Feeds the playing sounds to the audio device.
    virtual void PlayAudio(Engine& engine, float dt) = 0;
    // Real seconds since the previous call, paced by the display.
    virtual float WaitFrame(Engine& engine) = 0;
    // The last rendered frame, RGB, bottom row first.
    virtual bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) const = 0;
    // Writes the last rendered frame as a PNG; false with `error` giving the reason ("no frame was
    // rendered", "No space left on device") when no whole file was written.
    virtual bool WriteFramePng(const std::string& path, std::string& error) const = 0;
    virtual DesktopStats Stats() const = 0;
    // Rumbles a connected game controller with a vibration pattern (milliseconds on, off, on...);
    // false when none is connected.
    virtual bool Rumble(std::span<const int> pattern) {
        (void)pattern;
        return false;
    }
};

// The module's one entry point: a new, unopened desktop front end.
using MakeFrontEndFn = FrontEnd* (*)();
inline constexpr const char* kFrontEndEntry = "suds_make_desktop_front_end";
// The module's file name, looked for beside the running binary.
inline constexpr const char* kDesktopModuleName = "suds_desktop.so";

// Loads the desktop module (once per process) and makes a front end from it; null with `error`
// set when the module is missing or does not fit this binary.
std::unique_ptr<FrontEnd> LoadDesktopFrontEnd(std::string& error);

}  // namespace suds::app
