// The desktop front end: an SDL2 window with an OpenGL renderer, pointer input and sound output.
// The app's run loop owns the frame; this class only pumps events, draws and plays.
#pragma once

#include <memory>
#include <string>

#include "engine/Input.h"

namespace suds {
class Engine;
}

namespace suds::app {

struct DesktopOptions {
    int width = 540;   // portrait phone shape by default
    int height = 960;
    bool vsync = true;
    bool hidden = false;  // tests may render without showing the window
};

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and GL context; false (with a log line) when no video or OpenGL exists.
    bool Open(Engine& engine, const DesktopOptions& options);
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace suds::app
