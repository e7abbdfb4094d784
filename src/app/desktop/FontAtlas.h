// A font baked once into a glyph atlas, and text laid out into glyph quads from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace suds::app {

// One glyph rectangle in pixels (y up) with its atlas coordinates.
struct GlyphQuad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
};

// -1 left/bottom, 0 centre, 1 right/top.
struct TextBox {
    float width = 0;   // 0: no wrapping and no horizontal box
    float height = 0;  // 0: no vertical box
    int hAlign = -1;
    int vAlign = 1;
    bool wrap = true;
};

// Quads relative to the bottom-left corner of the box (or of the first line's descent when unboxed).
struct TextMesh {
    std::vector<GlyphQuad> quads;
    Vec2 size{0, 0};  // extent of the laid-out lines
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Bakes the printable Latin-1 range and a few symbols; false (with a log line) when the file is
    // missing or not a font.
    bool Load(const std::string& ttfPath, float bakePixels = 64.f);
    bool loaded() const { return loaded_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // One byte of coverage per texel; a solid block at the top left lets untextured shapes share it.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Vec2 WhiteUv() const;

    float LineHeight(float fontSize) const;
    // Width of the widest line of `text` at that size (no wrapping).
    float MeasureWidth(std::string_view text, float fontSize) const;
    TextMesh Layout(std::string_view text, float fontSize, const TextBox& box) const;
    // The largest size in [minSize, maxSize] at which `text` fits the box.
    float FitSize(std::string_view text, float minSize, float maxSize, const TextBox& box) const;

private:
    struct Glyph;
    struct Line {
        size_t begin, end;  // byte range
        float width;
    };
    const Glyph* Find(uint32_t codepoint) const;
    float Advance(uint32_t cp, uint32_t next, float scale) const;
    std::vector<Line> BreakLines(std::string_view text, float scale, const TextBox& box) const;

    struct Data;
    std::unique_ptr<Data> data_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    float bakePixels_ = 64.f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at bake size, pixels
    bool loaded_ = false;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; bad bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace suds::app
