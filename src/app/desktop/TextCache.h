// Glyph quads of each text label, rebuilt only when the label's version changes.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/FrameBuilder.h"
#include "engine/Object.h"

namespace suds {
class TextLabel;
}

namespace suds::app {

class TextCache {
public:
    explicit TextCache(const FontAtlas& font) : font_(font) {}

    // The label's glyphs in its own units, origin at the bottom left of its rectangle, following the
    // label's own line breaks and font size (the real font is fitted into each estimated line box).
    // Outline glyphs, when the label has an outline, come first.
    struct Glyphs {
        std::vector<GlyphQuad> quads;
        size_t outlineCount = 0;
    };
    const Glyphs& Get(const TextLabel& label);

    // Appends the label's triangles, each glyph corner mapped through `toTarget`.
    void Append(const TextLabel& label, const Mat4& toTarget, std::vector<TextVertex>& out);

    // Drops entries of labels that were not asked for since the previous call.
    void EndFrame();
    int rebuilds() const { return rebuilds_; }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        RefBase owner;
        uint64_t version = 0;
        bool used = false;
        Glyphs glyphs;
    };
    Glyphs Build(const TextLabel& label) const;

    const FontAtlas& font_;
    std::unordered_map<const TextLabel*, Entry> entries_;
    int rebuilds_ = 0;
};

// Appends the two triangles of one glyph, moved by `offset` and then placed by `transform`.
void AppendGlyph(const GlyphQuad& q, const Mat4& transform, Vec2 offset, Vec4 color,
                 std::vector<TextVertex>& out);

}  // namespace suds::app
