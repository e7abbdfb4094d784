// Glyph atlas baking with stb_truetype and the line breaking and alignment of text.
#include "app/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace suds::app {
namespace {

// Load bakes a font into one coverage bitmap with a table of glyph rectangles, and text is then
// measured and placed from that table without rasterising again. Layout asks BreakLines for byte
// ranges, then walks each range with NextCodepoint, Find and Advance to place quads. MeasureWidth
// uses the same line breaker, and FitSize runs Layout repeatedly, so measuring and drawing share
// one set of metrics. Metrics are kept at bake size and scaled by fontSize / bakePixels_. Load
// must succeed first: until then Layout gives an empty mesh, MeasureWidth gives 0 and FitSize
// gives its minimum.
constexpr int kAtlasSize = 1024;
constexpr int kWhiteRows = 4;  // reserved above the packed glyphs
constexpr uint32_t kFallback = '?';
// Symbols the game's labels use beyond Latin-1.
constexpr int kExtraCodepoints[] = {0x2014, 0x2013, 0x2026, 0x2022, 0x20AC, 0x2191, 0x2193,
                                    0x2190, 0x2192, 0x2605, 0x2713, 0x2715, 0x221E, 0x2212};

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

}  // namespace

struct FontAtlas::Glyph {
    uint32_t codepoint = 0;
    stbtt_packedchar pc{};
};

struct FontAtlas::Data {
    // stbtt_fontinfo points into these bytes instead of copying them, and Advance still reads
    // kerning through it, so the buffer must live and stay unchanged as long as info is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float fontScale = 1;        // font units to bake pixels
    std::vector<Glyph> glyphs;  // sorted by code point
};

// Needs i < s.size(). At least one byte is consumed on every path, so loops that call this until
// the end always finish, even on broken text.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8) return 0xFFFD;
    // The mask strips the length bits from the lead byte. For E2 80 94, extra is 2 and the mask
    // 0x0F, so cp starts at 2, becomes 0x80 and then 0x2014, the em dash.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so a valid character after a cut-off sequence is
        // still decoded by the next call.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

FontAtlas::FontAtlas() : data_(std::make_unique<Data>()) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& ttfPath, float bakePixels) {
    // Cleared first, so an early return leaves the atlas marked as not loaded, even if an earlier
    // Load had succeeded.
    loaded_ = false;
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        LogError("Font file not found: " + ttfPath);
        return false;
    }
    data_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_->file.empty() || !stbtt_InitFont(&data_->info, data_->file.data(), 0)) {
        LogError("Not a usable font file: " + ttfPath);
        return false;
    }
    bakePixels_ = bakePixels;
    data_->fontScale = stbtt_ScaleForPixelHeight(&data_->info, bakePixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&data_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * data_->fontScale;
    // stb_truetype gives the descent as a negative number for parts below the baseline, which is
    // why LineHeight subtracts it.
    descent_ = static_cast<float>(desc) * data_->fontScale;
    lineGap_ = static_cast<float>(gap) * data_->fontScale;

    width_ = height_ = kAtlasSize;
    pixels_.assign(static_cast<size_t>(width_ * height_), 0);
    std::fill(pixels_.begin(), pixels_.begin() + width_ * kWhiteRows, uint8_t{255});

    std::vector<int> codepoints;
    for (int cp = 32; cp < 127; ++cp) codepoints.push_back(cp);
    for (int cp = 160; cp < 256; ++cp) codepoints.push_back(cp);
    codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
    // Value-initialised, so an entry the packer does not fill has no area and no advance.
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = bakePixels;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();

    stbtt_pack_context pack;
    // Glyphs go below the reserved white rows; their rectangles are offset back when read.
    unsigned char* area = pixels_.data() + width_ * kWhiteRows;
    // The stride is the full atlas width and the height is reduced by the white rows, so packing
    // stays inside the buffer. The padding of 2 keeps neighbouring glyphs from bleeding into each
    // other when the texture is filtered.
    if (!stbtt_PackBegin(&pack, area, width_, height_ - kWhiteRows, width_, 2, nullptr)) {
        LogError("Could not start the glyph atlas for " + ttfPath);
        return false;
    }
    int ok = stbtt_PackFontRanges(&pack, data_->file.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    // A partly filled atlas is still usable, so this only warns and loading goes on.
    if (!ok) LogWarning("Some glyphs did not fit the atlas of " + ttfPath);

    data_->glyphs.clear();
    for (size_t i = 0; i < codepoints.size(); ++i) {
        Glyph g;
        g.codepoint = static_cast<uint32_t>(codepoints[i]);
        g.pc = packed[i];
        // The packer counted rows from the start of its area. Adding kWhiteRows turns them into
        // rows of the whole atlas: row 0 there is row 4 here.
        g.pc.y0 = static_cast<unsigned short>(g.pc.y0 + kWhiteRows);
        g.pc.y1 = static_cast<unsigned short>(g.pc.y1 + kWhiteRows);
        data_->glyphs.push_back(g);
    }
    // Find does a binary search, and the extra symbols were appended out of order.
    std::sort(data_->glyphs.begin(), data_->glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    loaded_ = true;
    return true;
}

Vec2 FontAtlas::WhiteUv() const {
    // 1.5 texels is the centre of the second texel in both directions, so even a filtered sample
    // reads only white. The max avoids dividing by zero before a font is loaded.
    return {1.5f / static_cast<float>(std::max(width_, 1)), 1.5f / static_cast<float>(std::max(height_, 1))};
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t cp) const {
    auto it = std::lower_bound(data_->glyphs.begin(), data_->glyphs.end(), cp,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    if (it != data_->glyphs.end() && it->codepoint == cp) return &*it;
    // An unbaked code point is drawn and measured as '?'. The check stops the recursion when '?'
    // itself is absent, as in an empty table, and the result is then null.
    if (cp != kFallback) return Find(kFallback);
    return nullptr;
}

float FontAtlas::Advance(uint32_t cp, uint32_t next, float scale) const {
    const Glyph* g = Find(cp);
    if (!g) return 0;
    float adv = g->pc.xadvance;
    // A next of 0 means no following character and so no kerning. Kerning comes in font units
    // while xadvance is in bake pixels, hence fontScale before the common scale.
    if (next)
        adv += static_cast<float>(stbtt_GetCodepointKernAdvance(&data_->info, static_cast<int>(cp),
                                                                static_cast<int>(next))) *
               data_->fontScale;
    return adv * scale;
}

float FontAtlas::LineHeight(float fontSize) const {
    // With ascent 48, descent -16 and gap 8 baked at 64, size 32 gives 72 * 32 / 64 = 36.
    return (ascent_ - descent_ + lineGap_) * fontSize / bakePixels_;
}

float FontAtlas::MeasureWidth(std::string_view text, float fontSize) const {
    if (!loaded_) return 0;
    TextBox unboxed;
    unboxed.wrap = false;
    float widest = 0;
    for (const Line& l : BreakLines(text, fontSize / bakePixels_, unboxed))
        widest = std::max(widest, l.width);
    return widest;
}

// Greedy word wrap: a line breaks at the last space that keeps it inside the box; a single word
// wider than the box stays whole on its own line rather than being cut mid-word.
std::vector<FontAtlas::Line> FontAtlas::BreakLines(std::string_view text, float scale,
                                                   const TextBox& box) const {
    std::vector<Line> lines;
    bool wrap = box.wrap && box.width > 0;
    size_t lineStart = 0, i = 0;
    float width = 0;
    size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0;
    while (i < text.size()) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            lines.push_back({lineStart, at, width});
            lineStart = i;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        size_t peek = i;
        uint32_t next = peek < text.size() ? NextCodepoint(text, peek) : 0;
        float adv = Advance(cp, next == '\n' ? 0 : next, scale);
        // A space never triggers a break, so trailing spaces may hang past the box. The width
        // before it is remembered because the line ends there if the next word overflows.
        if (IsSpace(cp)) {
            lastSpace = at;
            widthAtSpace = width;
        } else if (wrap && width + adv > box.width && lastSpace != std::string_view::npos) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            size_t resume = lastSpace + 1;
            lineStart = resume;
            width = 0;
            lastSpace = std::string_view::npos;
            // The start of the current word moves to the new line, so its width is measured again
            // from after the space up to the current character, whose own advance is added below.
            for (size_t k = resume; k < at;) {
                uint32_t c = NextCodepoint(text, k);
                size_t p = k;
                uint32_t n = p < text.size() ? NextCodepoint(text, p) : 0;
                width += Advance(c, n, scale);
            }
        }
        width += adv;
    }
    // Pushed even when empty, so empty text yields one line and a final newline yields an empty
    // last line.
    lines.push_back({lineStart, text.size(), width});
    return lines;
}

TextMesh FontAtlas::Layout(std::string_view text, float fontSize, const TextBox& box) const {
    TextMesh mesh;
    if (!loaded_ || fontSize <= 0) return mesh;
    float scale = fontSize / bakePixels_;
    std::vector<Line> lines = BreakLines(text, scale, box);
    float lineH = LineHeight(fontSize);
    // The gap only counts between lines. With a line height of 36 and a scaled gap of 4, two lines
    // take 72 - 4 = 68.
    float blockH = lineH * static_cast<float>(lines.size()) - lineGap_ * scale;
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    mesh.size = {widest, blockH};

    // Top of the text block, measured up from the bottom of the box.
    float top = blockH;
    if (box.height > 0) {
        // For a box 100 high and a block of 68, top is 100 for top alignment, 68 for bottom and 84
        // for centre. Text taller than the box is not clipped.
        top = box.vAlign > 0 ? box.height : box.vAlign < 0 ? blockH : (box.height + blockH) * 0.5f;
    }
    float areaW = box.width > 0 ? box.width : widest;
    float baseline = top - ascent_ * scale;
    for (const Line& l : lines) {
        float x = box.hAlign < 0 ? 0 : box.hAlign > 0 ? areaW - l.width : (areaW - l.width) * 0.5f;
        for (size_t i = l.begin; i < l.end;) {
            uint32_t cp = NextCodepoint(text, i);
            size_t p = i;
            uint32_t next = p < l.end ? NextCodepoint(text, p) : 0;
            const Glyph* g = Find(cp);
            if (g && !IsSpace(cp)) {
                GlyphQuad q;
                // stb_truetype offsets run downwards from the baseline, so they are subtracted
                // here and yoff2, the glyph's lower edge, gives the minimum y.
                q.min = {x + g->pc.xoff * scale, baseline - g->pc.yoff2 * scale};
                q.max = {x + g->pc.xoff2 * scale, baseline - g->pc.yoff * scale};
                float w = static_cast<float>(width_), h = static_cast<float>(height_);
                // Atlas rows run downwards while quads run up: the bottom of a quad is the glyph's last row.
                q.uvMin = {g->pc.x0 / w, g->pc.y1 / h};
                q.uvMax = {g->pc.x1 / w, g->pc.y0 / h};
                mesh.quads.push_back(q);
            }
            x += Advance(cp, next, scale);
        }
        baseline -= lineH;
    }
    return mesh;
}

float FontAtlas::FitSize(std::string_view text, float minSize, float maxSize, const TextBox& box) const {
    if (!loaded_) return minSize;
    if (maxSize < minSize) std::swap(minSize, maxSize);
    auto fits = [&](float size) {
        TextMesh m = Layout(text, size, box);
        bool wide = box.width > 0 && m.size.x > box.width + 0.5f;
        bool tall = box.height > 0 && m.size.y > box.height + 0.5f;
        return !wide && !tall;
    };
    if (fits(maxSize)) return maxSize;
    float lo = minSize, hi = maxSize;
    // Each step halves the range: 10 to 74 needs 8 steps to reach 0.25. lo only moves to sizes
    // that fitted, and if no probe fits the result is the minimum size.
    for (int step = 0; step < 12 && hi - lo > 0.25f; ++step) {
        float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace suds::app
