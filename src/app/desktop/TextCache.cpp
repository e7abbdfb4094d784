// Text label meshes: the label's estimated lines drawn with the real font, cached by version.
#include "app/desktop/TextCache.h"

#include <algorithm>

#include "engine/ui/TextLabel.h"

namespace suds::app {
namespace {

// Turns a text label into coloured triangles, keeping each label's glyph quads between frames so
// that layout runs only when its version changes. Append asks Get for the quads, Get calls Build
// when the entry is stale, and AppendGlyph maps each quad to the target. Quads hold positions
// only; colours are read at every Append. EndFrame closes the frame: it clears the used marks that
// Get sets and drops entries left unmarked.
int HAlignOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return -1;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

const TextCache::Glyphs& TextCache::Get(const TextLabel& label) {
    Entry& e = entries_[&label];
    // A new label may reuse the address of a destroyed one: the owner check tells them apart.
    bool stale = e.owner.GetObject() != &label || e.version != label.version();
    if (stale) {
        e.owner = RefBase(&label);
        e.version = label.version();
        e.glyphs = Build(label);
        ++rebuilds_;
    }
    // Keeps the entry through the next EndFrame; the returned reference must not be held past a
    // rebuild or that call.
    e.used = true;
    return e.glyphs;
}

TextCache::Glyphs TextCache::Build(const TextLabel& label) const {
    Glyphs g;
    if (!font_.loaded()) return g;
    const TextLayout& layout = label.Layout();
    float size = layout.fontSize;
    if (size <= 0) return g;
    int hAlign = HAlignOf(label.alignment);
    std::vector<GlyphQuad> fill;
    for (const TextLine& line : layout.lines) {
        if (line.text.empty()) continue;
        TextBox box;
        // The label has already broken its lines, so the font must not wrap them again.
        box.wrap = false;
        TextMesh m = font_.Layout(line.text, size, box);
        if (m.quads.empty()) continue;
        float w = m.size.x;
        // The game's width estimate and the real font differ; a line never spills out of the label.
        float limit = layout.rectSize.x > 0 ? layout.rectSize.x : w;
        // Only the width is squeezed: a 125 wide line in a 100 wide label gets 0.8, and its height
        // stays as it is.
        float squeeze = w > limit && w > 0 ? limit / w : 1.f;
        float drawnW = w * squeeze;
        // With line.x 10, line.width 80 and a drawn width of 60, x0 is 10 for left, 30 for right
        // and 20 for centre.
        float x0 = hAlign < 0   ? line.x
                   : hAlign > 0 ? line.x + line.width - drawnW
                                : line.x + (line.width - drawnW) * 0.5f;
        // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
        // bounds.
        if (layout.rectSize.x > 0) x0 = std::clamp(x0, 0.f, std::max(0.f, layout.rectSize.x - drawnW));
        float y0 = line.y + (layout.lineHeight - m.size.y) * 0.5f;
        for (GlyphQuad q : m.quads) {
            q.min = {x0 + q.min.x * squeeze, y0 + q.min.y};
            q.max = {x0 + q.max.x * squeeze, y0 + q.max.y};
            fill.push_back(q);
            if (label.bold) {  // a second strike, a hair to the right, reads as a heavier weight
                GlyphQuad b = fill.back();
                b.min.x += size * 0.04f;
                b.max.x += size * 0.04f;
                fill.push_back(b);
            }
        }
    }
    // The outline is the whole fill repeated in eight directions. A width of 0.2 at size 40 moves
    // each copy by 0.2 * 40 * 0.25 = 2 units; 0.7 on both axes keeps the diagonals about as long.
    if (label.outlineWidth > 0) {
        float d = std::clamp(label.outlineWidth, 0.f, 1.f) * size * 0.25f;
        const Vec2 dirs[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                              {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const Vec2& dir : dirs)
            for (GlyphQuad q : fill) {
                q.min += dir * d;
                q.max += dir * d;
                g.quads.push_back(q);
            }
        // Taken before the fill is added, so Append can tell outline from fill by index, and the
        // fill lands on top.
        g.outlineCount = g.quads.size();
    }
    g.quads.insert(g.quads.end(), fill.begin(), fill.end());
    return g;
}

void TextCache::Append(const TextLabel& label, const Mat4& toTarget, std::vector<TextVertex>& out) {
    const Glyphs& g = Get(label);
    Color fc = label.TextColor();
    Vec4 fill{fc.r, fc.g, fc.b, fc.a};
    Color oc = label.outlineColor;
    // The outline fades with the text: 0.5 times a text alpha of 0.5 gives 0.25.
    Vec4 outline{oc.r, oc.g, oc.b, oc.a * fc.a};
    for (size_t i = 0; i < g.quads.size(); ++i) {
        const GlyphQuad& q = g.quads[i];
        Vec4 col = i < g.outlineCount ? outline : fill;
        AppendGlyph(q, toTarget, {0, 0}, col, out);
    }
}

void AppendGlyph(const GlyphQuad& q, const Mat4& transform, Vec2 offset, Vec4 color,
                 std::vector<TextVertex>& out) {
    auto at = [&](float x, float y, float u, float v) {
        out.push_back({Vec3(transform * Vec4(offset.x + x, offset.y + y, 0, 1)), {u, v}, color});
    };
    at(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y);
    at(q.max.x, q.min.y, q.uvMax.x, q.uvMin.y);
    at(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y);
    at(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y);
    at(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y);
    at(q.min.x, q.max.y, q.uvMin.x, q.uvMax.y);
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry also goes when its label no longer exists, even if it was used this frame.
        if (!it->second.used || !it->second.owner.GetObject()) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace suds::app
