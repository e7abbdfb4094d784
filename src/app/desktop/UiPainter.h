// Screen-space UI as triangles: images (rounded, filled, vector pictures) and text, in canvas order.
#pragma once

#include <string_view>
#include <vector>

#include "app/desktop/FrameBuilder.h"
#include "app/desktop/TextCache.h"

namespace suds {
class Engine;
class Graphic;
class Image;
}  // namespace suds

namespace suds::app {

class UiPainter {
public:
    UiPainter(const FontAtlas& font, TextCache& text) : font_(font), text_(text) {}

    // Appends every drawable of every screen-space canvas to `out`, in pixels with the origin at the
    // bottom left. World-space canvases are left to the 3D pass (FrameBuilder).
    void Paint(Engine& engine, std::vector<TextVertex>& out);
    // Appends one image or label, its rectangle's local units mapped through `toTarget` (the element's
    // local-to-world matrix for a world-space canvas).
    void PaintGraphic(const Graphic& g, const Mat4& toTarget, std::vector<TextVertex>& out);

    // A convex outline in an image's local units.
    using Polygon = std::vector<Vec2>;

private:
    void PaintImage(const Image& image, const Mat4& toTarget, std::vector<TextVertex>& out);
    void PaintPicture(std::string_view id, const Image& image, const Mat4& toScreen, Vec4 color,
                      std::vector<TextVertex>& out);
    void PaintName(std::string_view id, const Mat4& toScreen, float x, float y, float w, float h, Vec4 color,
                   std::vector<TextVertex>& out);
    void Fan(const Polygon& poly, const Mat4& toScreen, Vec4 color, std::vector<TextVertex>& out) const;

    const FontAtlas& font_;
    TextCache& text_;
    Vec2 white_{0, 0};
};

}  // namespace suds::app
