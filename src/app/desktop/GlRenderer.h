// The OpenGL side of drawing, one path for desktop OpenGL 3.3 and WebGL2: shaders, mesh buffers,
// the instance texture, the offscreen target, instanced draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/desktop/FrameBuilder.h"

namespace suds::app {

class FontAtlas;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current OpenGL 3.3 core or WebGL2 context; false (with a log line) when a shader fails.
    bool Init(const FontAtlas& font);
    // Draws one frame into the offscreen target of `width` x `height` pixels and copies it to the
    // window's framebuffer.
    void Draw(const FrameData& frame, int width, int height);
    // The last drawn frame, RGB, bottom row first.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& width, int& height) const;
    const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace suds::app
