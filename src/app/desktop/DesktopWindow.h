// The desktop front end: an SDL2 window with an OpenGL renderer, pointer input and sound output.
// The app's run loop owns the frame; this class only pumps events, draws and plays. The game binary
// reaches it through FrontEnd, from the module it loads only when a window is wanted (see FrontEnd.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/desktop/ControllerRumble.h"
#include "engine/Input.h"

namespace suds {
class Engine;
}

namespace suds::app {

class DesktopWindow final : public FrontEnd {
public:
    DesktopWindow();
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and GL context; false (with a log line) when no video or OpenGL exists.
    bool Open(Engine& engine, const DesktopOptions& options) override;
    // Why the last Open found no screen while offscreenFallback was off; it logs nothing then.
    const std::string& openError() const override;
    // Pumps window events into this frame's pointer state, keyboard text, screen size and the
    // application pause; false once the window is closed.
    bool PollFrame(Engine& engine, PointerFrame& pointer) override;
    // Draws the active scene from its main camera, then the screen-space UI, and presents.
    void Render(Engine& engine) override;
    // Mixes every playing sound source into the audio device (no-op without a device).
    void PlayAudio(Engine& engine, float dt) override;
    // Writes the last rendered frame as PNG.
    bool SaveScreenshot(const std::string& path);
    // Real seconds since the previous call, paced by vsync and the target frame rate.
    float WaitFrame(Engine& engine) override;

    // The last rendered frame, RGB, bottom row first.
    bool ReadFrame(std::vector<uint8_t>& rgb, int& width, int& height) const override;
    bool WriteFramePng(const std::string& path, std::string& error) const override;
    DesktopStats Stats() const override;
    // A connected game controller's rumble (see ControllerRumble).
    bool Rumble(std::span<const int> pattern) override;
    // Drawable pixels per window point (2 on a high-DPI screen).
    float PixelScale() const;
    // SDL's id of the window (0 when closed), for events addressed to it.
    uint32_t WindowId() const;
    int WindowHeight() const;   // in window points
    Vec2 DrawableSize() const;  // in pixels

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ControllerRumble rumble_;
};

}  // namespace suds::app
