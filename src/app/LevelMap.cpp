// LevelMap: the plan's layout and a small software painter (shapes and texts) for it.
#include "app/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Printable.h"
#include "app/desktop/FontAtlas.h"
#include "app/desktop/PngFile.h"
#include "content/AssetFolder.h"
#include "engine/Log.h"

#ifndef SUDS_FONT_DIR
// Only a default: a build that defines SUDS_FONT_DIR itself keeps its own folder.
#define SUDS_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace suds::app {

namespace {

using content::LevelLayout;
namespace mc = map_colours;

constexpr int kMarginLeft = 230;   // labels of what stands left of the middle
constexpr int kMarginRight = 330;  // labels of what stands right of it
constexpr int kMarginTop = 110;    // title
constexpr int kMarginBottom = 40;
constexpr float kGateWidth = 2.1f;  // as the level scene builds them
// Half the gate's depth along the track: Gate draws twice this, one whole unit.
constexpr float kGateDepth = 0.5f;
constexpr float kSideOffset = 1.3f;  // dishes stand this far outside the track's edge

// Colour parts run from 0 to 1; Blend scales them to bytes.
const Color kBackground{0.2f, 0.24f, 0.32f, 1};
const Color kRail{0.5f, 0.62f, 0.85f, 1};
const Color kInk{0.1f, 0.12f, 0.2f, 1};
const Color kLabel{0.95f, 0.96f, 1.f, 1};
const Color kTick{0.6f, 0.64f, 0.74f, 1};
const Color kDistance{0.38f, 0.42f, 0.55f, 1};
// Used for the margin label of a gate with layers, in place of the gate's own fill colour; a soap
// gate keeps its own.
const Color kLayerLabel{0.88f, 0.72f, 0.5f, 1};
const Color kImmune{0.95f, 0.75f, 0.2f, 1};
const Color kCoin{1.f, 0.84f, 0.2f, 1};
const Color kStackable{0.3f, 0.8f, 0.85f, 1};
const Color kSoap{1.f, 0.7f, 0.85f, 1};
const Color kPlate{0.9f, 0.82f, 0.62f, 1};
const Color kGlass{0.6f, 0.85f, 1.f, 1};
const Color kMachine{0.35f, 0.38f, 0.48f, 1};
const Color kEndObstacle{0.45f, 0.33f, 0.22f, 1};
const Color kDouble{1.f, 0.85f, 0.2f, 1};
const Color kPrize{0.45f, 0.9f, 1.f, 1};

std::string Num(float v) {
    char text[32];
    if (std::fabs(v - std::round(v)) < 1e-4f)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Only the plus sign is added here, as Num already writes the minus. Zero counts as positive:
// "+0".
std::string Signed(float amount) {
    return (amount >= 0 ? "+" : "") + Num(amount);
}

// The kind's name with a space before every capital: "Fire Rate".
std::string KindName(GateBuffType kind) {
    // Looked up by position, so the table must keep the order of GateBuffType's values. A kind
    // beyond its end is shown as "?".
    static const char* kNames[] = {"Speed",   "Power",     "Range",   "FireRate", "Amount",
                                   "CutRate", "CutLength", "CutArea", "CutPower"};
    const auto i = static_cast<size_t>(kind);
    const std::string raw = i < std::size(kNames) ? kNames[i] : "?";
    std::string out;
    for (char c : raw) {
        if (c >= 'A' && c <= 'Z' && !out.empty()) out += ' ';
        out += c;
    }
    return out;
}

// Draws into an image whose rows run from the top down, in pixel coordinates. It holds references
// only: the image must have its size and pixels before anything is drawn, and both image and font
// must outlive the painter. A null font is allowed and leaves the texts out.
class Painter {
public:
    Painter(MapImage& image, const FontAtlas* font) : img_(image), font_(font) {}

    // The one place that writes pixels. Its bounds check lets the shapes run over the image's edge
    // without clipping of their own. The coverage `a` is multiplied by the colour's alpha: a byte
    // of 100 under a full channel at one half becomes 50 + 127.5, rounded to 178.
    void Blend(int x, int y, Color c, float a) {
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height || a <= 0) return;
        a = std::min(a * c.a, 1.f);
        uint8_t* p =
            &img_.rgb[(static_cast<size_t>(y) * static_cast<size_t>(img_.width) + static_cast<size_t>(x)) *
                      3];
        const float rgb[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>(std::lround(p[k] * (1 - a) + std::clamp(rgb[k], 0.f, 1.f) * 255 * a));
    }
    void Fill(Color c) {
        for (int y = 0; y < img_.height; ++y)
            for (int x = 0; x < img_.width; ++x) Blend(x, y, c, 1);
    }
    // A convex polygon, its pixels taken by their centres.
    void Polygon(const std::vector<Vec2>& p, Color c) {
        // The box around the corners limits the pixels to test. It starts inside out, so an empty
        // polygon paints nothing.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec2& v : p) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
                const Vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // A point is inside when it lies on the same side of every edge, so the cross
                // products must not have both signs. This works for corners in either direction
                // round; a point right on an edge counts as inside. It does not hold for concave
                // shapes.
                bool inside = true, positive = false, negative = false;
                for (size_t i = 0; i < p.size() && inside; ++i) {
                    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
                    const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                    positive = positive || cross > 0;
                    negative = negative || cross < 0;
                    inside = !(positive && negative);
                }
                if (inside) Blend(x, y, c, 1);
            }
    }
    void Disc(Vec2 centre, float r, Color c) {
        for (int y = static_cast<int>(centre.y - r - 1); y <= static_cast<int>(centre.y + r + 1); ++y)
            for (int x = static_cast<int>(centre.x - r - 1); x <= static_cast<int>(centre.x + r + 1); ++x) {
                const float dx = static_cast<float>(x) + 0.5f - centre.x,
                            dy = static_cast<float>(y) + 0.5f - centre.y;
                // How far the pixel's centre lies inside the rim. Coverage rises from 0 to 1 over
                // one pixel around it: a centre right on the rim gets one half, which smooths the
                // edge.
                const float edge = r - std::sqrt(dx * dx + dy * dy);
                if (edge > -0.5f) Blend(x, y, c, std::min(edge + 0.5f, 1.f));
            }
    }
    void Line(Vec2 a, Vec2 b, float width, Color c) {
        Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A line this short has no usable direction, and the division by its length below would
        // blow up.
        if (len < 1e-3f) return;
        // The normal, scaled to half the width. Adding it to and taking it from both ends gives
        // the four corners, listed in order round the shape as Polygon needs.
        const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
        Polygon({a + n, b + n, b - n, a - n}, c);
    }
    // `text` with its bottom left (hAlign -1), bottom centre (0) or bottom right (1) at `at`.
    void Text(const std::string& text, Vec2 at, float size, Color c, int hAlign = -1) {
        if (!font_ || text.empty()) return;
        TextBox box;
        box.wrap = false;
        const TextMesh mesh = font_->Layout(text, size, box);
        // The whole text is laid out from its left end, so centring moves it left by half its
        // width and right alignment by all of it.
        const float shift = hAlign < 0 ? 0 : hAlign == 0 ? -mesh.size.x * 0.5f : -mesh.size.x;
        for (const GlyphQuad& q : mesh.quads) Glyph(q, {at.x + shift, at.y}, c);
    }
    float TextWidth(const std::string& text, float size) const {
        return font_ ? font_->MeasureWidth(text, size) : 0;
    }

private:
    // One glyph, each pixel the mean of the atlas texels under it.
    void Glyph(const GlyphQuad& q, Vec2 origin, Color c) {
        const int aw = font_->width(), ah = font_->height();
        const std::vector<uint8_t>& atlas = font_->pixels();
        // The glyph's box has y going up from the text's origin, the image has y going down, so
        // the glyph's max.y becomes its top row. With the origin at 40 and a glyph from 0 to 12,
        // the rows run from 28 to 40.
        const float left = origin.x + q.min.x, right = origin.x + q.max.x;
        const float top = origin.y - q.max.y, bottom = origin.y - q.min.y;
        // Glyphs with next to no area, such as a space may have, draw nothing; this also keeps the
        // divisions by width and height below away from zero.
        if (right - left < 0.5f || bottom - top < 0.5f) return;
        for (int y = static_cast<int>(std::floor(top)); y < static_cast<int>(std::ceil(bottom)); ++y)
            for (int x = static_cast<int>(std::floor(left)); x < static_cast<int>(std::ceil(right)); ++x) {
                // Turns a pixel's x into an atlas column, by its share of the way across the
                // glyph. The left and right sides of the pixel give the span of texels it covers.
                auto u = [&](float px) {
                    return (q.uvMin.x + (px - left) / (right - left) * (q.uvMax.x - q.uvMin.x)) *
                           static_cast<float>(aw);
                };
                // Texture rows run top down from uvMax.y (the glyph's top) to uvMin.y.
                auto v = [&](float py) {
                    return (q.uvMax.y + (py - top) / (bottom - top) * (q.uvMin.y - q.uvMax.y)) *
                           static_cast<float>(ah);
                };
                float u0 = u(static_cast<float>(x)), u1 = u(static_cast<float>(x) + 1);
                float v0 = v(static_cast<float>(y)), v1 = v(static_cast<float>(y) + 1);
                // The loops below count upwards, so a span that runs backwards is turned round
                // first.
                if (u0 > u1) std::swap(u0, u1);
                if (v0 > v1) std::swap(v0, v1);
                float sum = 0;
                int n = 0;
                // The small subtraction leaves out a texel the span only touches: from 4.0 to 6.0
                // it reads 4 and 5, not 6. The max keeps at least one texel when the glyph is
                // drawn larger than in the atlas.
                for (int ty = static_cast<int>(v0); ty <= static_cast<int>(std::max(v0, v1 - 1e-3f)); ++ty)
                    for (int tx = static_cast<int>(u0); tx <= static_cast<int>(std::max(u0, u1 - 1e-3f));
                         ++tx) {
                        // Texels beyond the atlas are left out of the count too, so they do not
                        // thin the mean.
                        if (tx < 0 || ty < 0 || tx >= aw || ty >= ah) continue;
                        sum += atlas[static_cast<size_t>(ty) * static_cast<size_t>(aw) +
                                     static_cast<size_t>(tx)];
                        ++n;
                    }
                if (n > 0) Blend(x, y, c, sum / static_cast<float>(n) / 255.f);
            }
    }

    MapImage& img_;
    const FontAtlas* font_;
};

}  // namespace

// Outside the image the answer is fully transparent black; a pixel inside always has alpha 1.
Color MapImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    const uint8_t* p =
        &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
}

LevelMap::LevelMap(const LevelLayout& layout) : layout_(layout), spline_(layout.trackPoints) {
    // The bounds of everything drawn: the track with its dishes beside it.
    const float reach = layout.trackWidth * 0.5f + kSideOffset + 1.5f;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Walks the track in half-unit steps and takes a point on both sides, since on a curve the
    // outer edge reaches further than the middle. The extra 0.01 keeps rounding from losing the
    // last step.
    const float length = spline_.Length();
    for (float d = 0; d <= length + 0.01f; d += 0.5f) {
        const SplineSample s = spline_.Evaluate(spline_.DistanceToPercent(d));
        for (float side : {-reach, reach}) {
            const Vec3 p = s.position + s.right * side;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
    }
    minX_ = minX;
    maxZ_ = maxZ + 3;  // the prize may stand past the end
    // The longer side decides the scale, so one scale fits both directions and the plan keeps its
    // shape. The floor of 1 prevents a division by zero for a track without extent.
    const float extent = std::max({maxX - minX, maxZ_ - minZ, 1.f});
    scale_ = std::min(kPixelsPerUnit, static_cast<float>(kMaxSide) / extent);
    // The margins are added after scaling, in pixels, so they come on top of kMaxSide and the
    // labels keep their room however small the plan gets.
    width_ = kMarginLeft + kMarginRight + static_cast<int>(std::ceil((maxX - minX) * scale_));
    height_ = kMarginTop + kMarginBottom + static_cast<int>(std::ceil((maxZ_ - minZ) * scale_));
}

// Looks straight down: world y is ignored, x runs right and z runs up the picture, so the start of
// a track along z is at the bottom. The corner (minX_, maxZ_) lands on pixel (230, 110); at scale
// 10, a point 5 units lower in z is 50 pixels further down.
Vec2 LevelMap::ToPixel(Vec3 w) const {
    return {static_cast<float>(kMarginLeft) + (w.x - minX_) * scale_,
            static_cast<float>(kMarginTop) + (maxZ_ - w.z) * scale_};
}

// Turns track coordinates into a world place: `d` is the distance along the track and `x` the
// offset to its right, so negative x is on the left.
Vec3 LevelMap::WorldAt(float d, float x) const {
    const SplineSample s = spline_.Evaluate(spline_.DistanceToPercent(d));
    return s.position + s.right * x;
}

Vec2 LevelMap::PixelOf(float d, float x) const {
    return ToPixel(WorldAt(d, x));
}

namespace {

// Draws what the layout places, given the map's own ways to find places.
class PlanPainter {
public:
    PlanPainter(const LevelLayout& layout, const Spline& spline, float scale, Painter& p,
                std::function<Vec2(float, float)> at)
        : l_(layout), spline_(spline), s_(scale), p_(p), at_(std::move(at)) {}

    // A rectangle `w` across and `h` along the track, centred on (d, x).
    void Box(float d, float x, float w, float h, Color c) {
        // Each corner is placed along the track on its own, so the box turns with a curve. The
        // corners go round the shape, as Polygon needs.
        p_.Polygon({at_(d - h / 2, x - w / 2), at_(d - h / 2, x + w / 2), at_(d + h / 2, x + w / 2),
                    at_(d + h / 2, x - w / 2)},
                   c);
    }
    void Outline(float d, float x, float w, float h, float t, Color c) { Box(d, x, w + t, h + t, c); }
    // A label in the margin on the item's side, with a leader line to it.
    void Label(float d, float x, const std::string& text, Color c) {
        const Vec2 from = at_(d, x);
        // An item in the very middle counts as right. The leader ends 1.6 units outside the line
        // where the dishes stand, so the text starts clear of them.
        const bool right = x >= 0;
        const Vec2 edge = at_(d, right ? l_.trackWidth * 0.5f + kSideOffset + 1.6f
                                       : -(l_.trackWidth * 0.5f + kSideOffset + 1.6f));
        p_.Line(from, edge, 1, Color{c.r, c.g, c.b, 0.5f});
        p_.Text(text, {edge.x + (right ? 4.f : -4.f), edge.y + 5}, 14, c, right ? -1 : 1);
    }

    void Track() {
        const float half = l_.trackWidth * 0.5f;
        const float length = spline_.Length();
        // The rail goes down first, 0.3 wider on each side, and the track painted over it leaves
        // only those strips showing. Pieces 0.3 long every 0.25 overlap a little, which closes the
        // wedges that would open between them on a curve; the last one stops at the track's end.
        for (float d = 0; d < length; d += 0.25f) {
            const float e = std::min(d + 0.3f, length);
            p_.Polygon({at_(d, -half - 0.3f), at_(d, half + 0.3f), at_(e, half + 0.3f), at_(e, -half - 0.3f)},
                       kRail);
        }
        for (float d = 0; d < length; d += 0.25f) {
            const float e = std::min(d + 0.3f, length);
            p_.Polygon({at_(d, -half), at_(d, half), at_(e, half), at_(e, -half)}, mc::kTrack);
        }
        // The runner's side limits.
        for (float d = 0; d < length; d += 1.f) {
            p_.Disc(at_(d, l_.minX), 0.8f, kTick);
            p_.Disc(at_(d, l_.maxX), 0.8f, kTick);
        }
    }
    void Distances() {
        const float half = l_.trackWidth * 0.5f;
        // Counts in whole numbers, so the marks are exact tens, starting with 0 at the start line.
        for (int d = 0; static_cast<float>(d) <= spline_.Length(); d += 10) {
            const float fd = static_cast<float>(d);
            p_.Line(at_(fd, -half), at_(fd, half), 1, kTick);
            // On the track's left edge, where no label of the margins can cover it.
            const Vec2 mark = at_(fd + 0.15f, -half + 0.15f);
            p_.Text(std::to_string(d), mark, 12, kDistance);
        }
    }
    void Gate(const LevelLayout::Gate& g, bool label) {
        // The later tests win: soap over layers, and layers over the sign of the amount. A soap
        // gate with layers is therefore drawn as a soap gate, but its label names both.
        Color c = g.amount >= 0 ? mc::kPositiveGate : mc::kNegativeGate;
        if (g.layers > 0) c = mc::kLayerGate;
        if (g.soap) c = mc::kSoapGate;
        Box(g.d, g.x, kGateWidth, kGateDepth * 2, c);
        const Vec2 centre = at_(g.d, g.x);
        p_.Text(Signed(g.amount), {centre.x, centre.y + 6}, 15, g.soap ? kInk : kLabel, 0);
        // The gates of a double gate stop here, since Gates writes one joint label for them.
        if (!label) return;
        std::string text = Signed(g.amount) + " " + KindName(g.kind);
        if (g.soap) text += ", soap gate";
        if (g.layers > 0) text += ", " + std::to_string(g.layers) + " layers";
        Label(g.d, g.x, text, g.layers > 0 && !g.soap ? kLayerLabel : c);
    }
    void Gates() {
        for (const LevelLayout::Gate& g : l_.gates) Gate(g, true);
        for (const LevelLayout::DoubleGate& pair : l_.doubleGates) {
            float lo = 1e9f, hi = -1e9f;
            for (const auto& g : pair.gates) lo = std::min(lo, g.x), hi = std::max(hi, g.x);
            // Painted before its gates, which then cover all but a border. Gates at -1.5 and 1.5
            // give a frame 3 + 2.1 + 0.5 = 5.6 wide, 0.25 beyond them at each side, and 1.6 deep,
            // 0.3 beyond at each end.
            Box(pair.d, (lo + hi) * 0.5f, hi - lo + kGateWidth + 0.5f, kGateDepth * 2 + 0.6f, kDouble);
            std::string text = "double:";
            for (const auto& g : pair.gates) {
                Gate(g, false);
                text += " " + Signed(g.amount) + " " + KindName(g.kind) + (g.soap ? " (soap)" : "");
            }
            Label(pair.d, hi, text, kDouble);
        }
    }
    void Obstacles() {
        for (const LevelLayout::Obstacle& o : l_.obstacles) {
            Box(o.d, o.x, o.width, 0.8f, o.immune ? kImmune : mc::kObstacle);
            const Vec2 centre = at_(o.d, o.x);
            // The box shows whole health only, rounded down, and the margin label the finer value:
            // 12.5 appears as 12 and 12.50.
            if (!o.immune) p_.Text(Num(std::floor(o.health)), {centre.x, centre.y + 6}, 14, kLabel, 0);
            // The coins stand in a row centred on the obstacle, 0.75 before it: three of them sit
            // at -0.42, 0 and 0.42 from its middle. Their radius is in pixels, so they stay
            // visible at a small scale.
            for (int i = 0; i < o.money; ++i)
                p_.Disc(at_(o.d - 0.75f,
                            o.x + (static_cast<float>(i) - static_cast<float>(o.money - 1) * 0.5f) * 0.42f),
                        2.5f, kCoin);
            Label(o.d, o.x,
                  std::string(o.immune ? "immune obstacle" : "obstacle, health " + Num(o.health)) +
                      (o.money > 0 ? ", " + std::to_string(o.money) + " coins" : ""),
                  o.immune ? kImmune : Color{0.8f, 0.7f, 0.95f, 1});
        }
        for (const LevelLayout::Stackable& s : l_.stackables) {
            Box(s.d, s.x, 1, 1, kStackable);
            Label(s.d, s.x, "stackable, " + std::to_string(s.capacity) + " hits", kStackable);
        }
    }
    void Cleaning() {
        for (const LevelLayout::SoapBlock& s : l_.soapBlocks) {
            Box(s.d, s.x, 1.2f, 0.8f, kSoap);
            const Vec2 centre = at_(s.d, s.x);
            p_.Text(std::to_string(s.layers), {centre.x, centre.y + 5}, 12, kInk, 0);
            Label(s.d, s.x, "soap, " + std::to_string(s.layers) + " layers", kSoap);
        }
        for (const LevelLayout::Dish& dish : l_.dishes) {
            // The side's sign puts the dish left or right, outside the track: on a track 5 wide,
            // side -1 gives x = -(2.5 + 1.3) = -3.8.
            const float x = static_cast<float>(dish.side) * (l_.trackWidth * 0.5f + kSideOffset);
            const bool glass = dish.kind == "glass";
            // Disc takes its radius in pixels while Box works in world units, hence the factor s_.
            // Any kind other than "glass" is drawn as a plate.
            p_.Disc(at_(dish.d, x), glass ? 0.45f * s_ : 0.7f * s_, glass ? kGlass : kPlate);
            const Vec2 centre = at_(dish.d, x);
            p_.Text(std::to_string(dish.cleaningCount), {centre.x, centre.y + 5}, 12, kInk, 0);
            Label(dish.d, x,
                  (glass ? "glass " + std::to_string(dish.glass) : std::string("plate")) + ", " + dish.dirt +
                      ", " + std::to_string(dish.cleaningCount) + " hits",
                  glass ? kGlass : kPlate);
        }
    }
    void Machine() {
        const LevelLayout::Machine& m = l_.machine;
        if (!m.present) return;
        const float w = l_.trackWidth + 1.2f;
        // The machine's d is where it begins, but Box wants the middle, so half the length is
        // added. The slight transparency lets the track show through.
        Box(m.d + m.length * 0.5f, 0, w, m.length, Color{kMachine.r, kMachine.g, kMachine.b, 0.85f});
        for (int pit = 0; pit < 3; ++pit)
            p_.Disc(at_(m.d + m.length * (0.35f + 0.18f * static_cast<float>(pit)), 0), 0.8f * s_,
                    Color{0.55f, 0.85f, 1.f, 1});
        const Vec2 top = at_(m.d + m.length * 0.12f, 0);
        p_.Text("MACHINE", {top.x, top.y}, 15, kLabel, 0);
        Label(m.d, w * 0.5f,
              "machine " + Num(m.d) + " to " + Num(m.d + m.length) + ", cup " + Num(m.cupLbs) + " lbs",
              Color{0.8f, 0.82f, 0.9f, 1});
    }
    void End() {
        const LevelLayout::End& e = l_.end;
        const float half = l_.trackWidth * 0.5f;
        // The finish line: eight squares across the track in turn white and black, each centred a
        // sixteenth of the width past its left edge.
        for (int i = 0; i < 8; ++i) {
            const float x0 = -half + l_.trackWidth * static_cast<float>(i) / 8;
            Box(e.d, x0 + l_.trackWidth / 16, l_.trackWidth / 8, 0.6f,
                i % 2 ? Color{0, 0, 0, 1} : Color::White());
        }
        Label(e.d, half, "level end, " + std::to_string(e.rows) + " rows", kLabel);
        // Health grows by a step that grows itself. Starting at 10 with an increase of 5 that
        // rises by 2, the rows have 10, 15, 22 and 31.
        int health = e.startHealth, increase = e.healthIncrease;
        for (int row = 0; row < e.rows; ++row) {
            const float d = e.d + 3 + static_cast<float>(row) * e.zAmount;
            // Every bigEvery-th row is big: with 5, the rows labelled 5 and 10. Zero means none,
            // and testing it first avoids a remainder by zero. The extra health counts for that
            // row alone and is not carried on to the next.
            const bool big = e.bigEvery > 0 && row % e.bigEvery == e.bigEvery - 1;
            const int h = big ? health + e.bigExtraHealth : health;
            if (big) {
                Box(d, 0, e.xAmount * 2.8f, 0.9f, kEndObstacle);
            } else {
                for (float x : {-e.xAmount, 0.f, e.xAmount}) Box(d, x, e.xAmount * 0.9f, 0.9f, kEndObstacle);
            }
            const Vec2 left = at_(d, -half - 0.3f);
            p_.Text("row " + std::to_string(row + 1) + ": " + std::to_string(h) + (big ? " big" : ""),
                    {left.x - 6, left.y + 5}, 12, Color{0.9f, 0.75f, 0.55f, 1}, 1);
            const Vec2 centre = at_(d, 0);
            p_.Text(std::to_string(h), {centre.x, centre.y + 5}, 12, kLabel, 0);
            health += increase;
            increase += e.increaseOfIncrease;
        }
        // Stands 10 units beyond the place where one more row would be.
        if (e.bigPrize)
            p_.Disc(at_(e.d + 3 + static_cast<float>(e.rows) * e.zAmount + 10, 0), 1.1f * s_, kPrize);
        if (e.highscore) Box(e.d + 3, half + 0.8f, 0.5f, 0.5f, Color{0.95f, 0.35f, 0.5f, 1});
    }

private:
    const LevelLayout& l_;
    const Spline& spline_;
    float s_;  // pixels per unit
    Painter& p_;
    // Turns (d, x) on the track into a pixel. The one Draw passes in refers to its LevelMap, so
    // this painter must not outlive the map.
    std::function<Vec2(float, float)> at_;
};

}  // namespace

MapImage LevelMap::Draw(const FontAtlas* font) const {
    MapImage image;
    image.width = width_;
    image.height = height_;
    // The pixels must be there before the painter starts, as Blend writes straight into them.
    image.rgb.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 0);
    Painter p(image, font);
    p.Fill(kBackground);
    PlanPainter plan(layout_, spline_, scale_, p, [this](float d, float x) { return PixelOf(d, x); });
    // The order is the layering: what comes later covers what came before. Track must be first,
    // since it would paint over all the rest, and gates and the level's end come last.
    plan.Track();
    plan.Distances();
    plan.Machine();
    plan.Cleaning();
    plan.Obstacles();
    plan.Gates();
    plan.End();
    std::string title = layout_.file;
    // Keeps the file name alone: "levels/level_07.json" becomes "level_07.json". A name without a
    // slash stays whole.
    if (const size_t slash = title.find_last_of('/'); slash != std::string::npos) title.erase(0, slash + 1);
    p.Text(title, {16, 40}, 26, kLabel);
    p.Text("track " + Num(spline_.Length()) + " long; distance every 10", {16, 72}, 15, kTick);
    return image;
}

// Puts the maps side by side in the order given, all scaled to one height, each with its name
// above it.
MapImage ContactSheet(const std::vector<std::pair<std::string, MapImage>>& maps, const FontAtlas* font) {
    constexpr int kCell = 1200;  // height of each scaled map
    constexpr int kGap = 24, kTitle = 50;
    std::vector<int> widths;
    int total = kGap;
    for (const auto& [name, m] : maps) {
        // Keeps the map's shape at the common height: 900 by 2400 becomes 450 by 1200. At least
        // one pixel wide, even for an empty or very narrow map, so the division by w below is
        // never by zero.
        const int w = m.height > 0 ? std::max(1, m.width * kCell / m.height) : 1;
        widths.push_back(w);
        total += w + kGap;
    }
    MapImage sheet;
    sheet.width = total;
    sheet.height = kCell + kTitle + 2 * kGap;
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, 0);
    Painter p(sheet, font);
    p.Fill(Color{0.12f, 0.14f, 0.2f, 1});
    int left = kGap;
    for (size_t i = 0; i < maps.size(); ++i) {
        const MapImage& m = maps[i].second;
        const int w = widths[i];
        // Each sheet pixel is the mean of the map pixels under it.
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < w; ++x) {
                // The block of map pixels under one sheet pixel; at half size, x = 3 covers
                // columns 6 and 7. When a map is enlarged the block could be empty, so its end is
                // pushed at least one past its start.
                const int sx0 = x * m.width / w, sx1 = std::max(sx0 + 1, (x + 1) * m.width / w);
                const int sy0 = y * m.height / kCell, sy1 = std::max(sy0 + 1, (y + 1) * m.height / kCell);
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const Color c = m.At(sx, sy);
                        r += c.r, g += c.g, b += c.b, ++n;
                    }
                if (n) p.Blend(left + x, kTitle + kGap + y, Color{r / n, g / n, b / n, 1}, 1);
            }
        p.Text(maps[i].first, {static_cast<float>(left + w / 2), static_cast<float>(kTitle)}, 22,
               Color{0.95f, 0.96f, 1.f, 1}, 0);
        left += w + kGap;
    }
    return sheet;
}

// Tries the bold font first, then the regular one. A null result is not an error to the callers:
// the maps are still drawn, only without texts.
std::unique_ptr<FontAtlas> LoadMapFont() {
    auto font = std::make_unique<FontAtlas>();
    if (!font->Load(std::string(SUDS_FONT_DIR) + "/DejaVuSans-Bold.ttf") &&
        !font->Load(std::string(SUDS_FONT_DIR) + "/DejaVuSans.ttf")) {
        LogWarning("Level map: no font found; the map is drawn without texts");
        return nullptr;
    }
    return font;
}

bool WriteMapPng(const std::string& path, const MapImage& image, std::string& error) {
    // WritePng takes the rows bottom first, as a rendered frame comes.
    std::vector<uint8_t> bottomUp(image.rgb.size());
    // Three bytes per pixel with no padding, so a row can be copied whole. Row 0, the top one,
    // goes to the last place and the bottom row to the first.
    const size_t row = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(
            image.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
            bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(image.height - 1 - y) * row));
    return WritePng(path, bottomUp, image.width, image.height, error);
}

namespace {

// Exit codes of DrawLevelMaps: this one for arguments that cannot be used, kFailure when the
// reading, drawing or writing went wrong.
constexpr int kUsage = 2;
constexpr int kFailure = 1;

// Goes to stderr, which leaves stdout to the closing line about what was written.
void Say(const std::string& line) {
    std::fprintf(stderr, "suds: %s\n", line.c_str());
}

// The level files "--level-map all" draws: every levels/level_NN.json of the folder, in order.
std::vector<std::string> AllLevelFiles(const content::AssetFolder& folder) {
    std::vector<std::string> files;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and DrawLevelMaps reports that no level files were found.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.Path(content::AssetFolder::kLevels), ec)) {
        const std::string relative =
            std::string(content::AssetFolder::kLevels) + "/" + entry.path().filename().string();
        if (content::AssetFolder::LevelNumber(relative)) files.push_back(relative);
    }
    // A directory is listed in no set order. The names are sorted as text, which is also the order
    // of the numbers as long as they have the same count of digits.
    std::sort(files.begin(), files.end());
    return files;
}

// Draws one level file's map into `target`; false (said) when the file is refused or the PNG not written.
bool DrawOneMap(const std::string& path, const std::string& target, const FontAtlas* font, MapImage* image) {
    std::optional<content::LevelLayout> layout = content::LevelLayout::Load(path);
    if (!layout) return false;  // the loader has said why
    MapImage drawn = LevelMap(*layout).Draw(font);
    std::string error;
    if (!WriteMapPng(target, drawn, error)) {
        Say("the level map could not be written to " + Quote(target) + ": " + error);
        return false;
    }
    // Handed over only after the PNG is written, so a map that failed never reaches the contact
    // sheet. A single map passes null, as nobody needs its pixels afterwards.
    if (image) *image = std::move(drawn);
    return true;
}

}  // namespace

// --level-map N|PATH|all --out FILE|DIR: plans of runner levels, drawn without a window.
int DrawLevelMaps(const std::string& assets, const std::string& which, const std::string& out) {
    const content::AssetFolder folder(assets);
    std::unique_ptr<FontAtlas> font = LoadMapFont();
    if (which != "all") {
        std::string path = which;
        uint64_t number = 0;
        // Only a text that is a number to its last character counts as a level number: "7" is
        // level 7, while "7.json" is read as a path.
        auto [end, ec] = std::from_chars(path.data(), path.data() + path.size(), number);
        if (ec == std::errc() && end == path.data() + path.size()) {
            // Checked before the cast below, so the value always fits an int.
            if (number < 1 || number > 9999) {
                Say("--level-map needs a level number from 1, a level file or 'all', got " + Quote(path));
                return kUsage;
            }
            path = folder.Path(content::AssetFolder::LevelFile(static_cast<int>(number)));
        }
        return DrawOneMap(path, out, font.get(), nullptr) ? 0 : kFailure;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The result of creating the folder is not looked at, because this check settles it: a folder
    // that was there before is as good as a new one.
    if (!std::filesystem::is_directory(out, ec)) {
        Say("--out " + Quote(out) + " is not a folder the maps can go in");
        return kUsage;
    }
    const std::vector<std::string> files = AllLevelFiles(folder);
    if (files.empty()) {
        Say("no level files (levels/level_NN.json) in " + Quote(folder.root()));
        return kFailure;
    }
    std::vector<std::pair<std::string, MapImage>> drawn;
    // One refused level does not stop the others. It is missing from the contact sheet and makes
    // the exit code a failure at the end.
    bool allDrawn = true;
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).stem().string();
        MapImage image;
        if (DrawOneMap(folder.Path(file), out + "/" + name + ".png", font.get(), &image))
            drawn.emplace_back(name, std::move(image));
        else
            allDrawn = false;
    }
    std::string error;
    // The sheet holds the maps that could be drawn and is left out when there are none.
    if (!drawn.empty() && !WriteMapPng(out + "/contact_sheet.png", ContactSheet(drawn, font.get()), error)) {
        Say("the contact sheet could not be written: " + error);
        return kFailure;
    }
    std::printf("%zu level maps and contact_sheet.png written to %s\n", drawn.size(), Printable(out).c_str());
    return allDrawn ? 0 : kFailure;
}

}  // namespace suds::app
