// The desktop front end: an SDL2 window with an OpenGL renderer, pointer input and sound output.
// The app's run loop owns the frame; this class only pumps events, draws and plays.
#pragma once

#include <cstdint>
#include <memory>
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

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and GL context; false (with a log line) when no video or OpenGL exists.
    bool Open(Engine& engine, const DesktopOptions& options);
    // Why the last Open found no screen while offscreenFallback was off; it logs nothing then.
    const std::string& openError() const;
    // Pumps window events into this frame's pointer state, keyboard text, screen size and the
    // application pause; false once the window is closed.
    bool PollFrame(Engine& engine, PointerFrame& pointer);
    // Draws the active scene from its main camera, then the screen-space UI, and presents.
    void Render(Engine& engine);
    // Mixes every playing sound source into the audio device (no-op without a device).
    void PlayAudio(Engine& engine, float dt);
    // Writes the last rendered frame as PNG.
    bool SaveScreenshot(const std::string& path);
    // Real seconds since the previous call, paced by vsync and the target frame rate.
    float WaitFrame(Engine& engine);

    // The last rendered frame, RGB, bottom row first.
    bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) const;
    DesktopStats Stats() const;
    // Drawable pixels per window point (2 on a high-DPI screen).
    float PixelScale() const;
    // SDL's id of the window (0 when closed), for events addressed to it.
    uint32_t WindowId() const;
    int WindowHeight() const;   // in window points
    Vec2 DrawableSize() const;  // in pixels

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace suds::app
