// A real desktop window on a fresh engine: Xvfb's display when there is one, SDL's offscreen driver
// otherwise.
#pragma once

#include <cstdlib>
#include <vector>

#include "app/desktop/DesktopWindow.h"
#include "engine/Engine.h"
#include "testkit/SceneFixture.h"

namespace suds::app::test {

struct Pixel {
    int r, g, b;
};

class WindowFixture : public suds::test::SceneFixture {
protected:
    void SetUp() override {
        // With no X server the offscreen driver still gives llvmpipe's OpenGL (same pixels).
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopOptions options;
        options.hidden = true;
        options.vsync = false;
        ASSERT_TRUE(window.Open(*engine, options))
            << "no window: " << (logged().lines.empty() ? "" : logged().lines.back().text);
    }

    // One pass of the run loop: events, engine frame, drawing, sound.
    PointerFrame Loop() {
        PointerFrame p;
        window.PollFrame(*engine, p);
        engine->Step(kFrame, p);
        window.Render(*engine);
        window.PlayAudio(*engine, kFrame);
        return p;
    }

    void Grab() { ASSERT_TRUE(window.ReadFrame(rgb, width, height)); }
    // Pixel at screen coordinates (origin bottom left) of the last grabbed frame.
    Pixel At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    int CountIn(int x0, int y0, int x1, int y1, bool (*pred)(Pixel)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    DesktopWindow window;
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
};

}  // namespace suds::app::test
