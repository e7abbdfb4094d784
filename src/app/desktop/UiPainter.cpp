// UI triangles: convex shapes fanned out, fills as clips, vector pictures built from simple parts.
#include "app/desktop/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace suds::app {
namespace {

using Polygon = UiPainter::Polygon;
constexpr float kPi = math::kPi;

// A convex part of a picture in the unit square, with a shade: below 1 darkens, above 1 lightens.
struct Part {
    // Counter-clockwise or clockwise both work, but the outline has to be convex: Fan and
    // ClipHalfPlane rely on it. Concave pictures are therefore split into several parts, and later
    // parts are appended after earlier ones.
    Polygon poly;
    float shade = 1.f;
};

// Walks counter-clockwise from +x. The first point is not repeated at the end, since the users of
// a Polygon wrap from the last point to the first themselves.
Polygon Ellipse(float cx, float cy, float rx, float ry, int segs = 32) {
    Polygon p;
    for (int i = 0; i < segs; ++i) {
        float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segs);
        p.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    return p;
}

Polygon RoundedRect(float x, float y, float w, float h, float r) {
    // A radius over half the shorter side would make the corner arcs overlap, so it is cut to that
    // half; at exactly half, the short sides become semicircles.
    r = std::clamp(r, 0.f, std::min(w, h) * 0.5f);
    if (r <= 0.01f) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Polygon p;
    // Bottom right, top right, top left, bottom left: with the matching start angles the four
    // quarter turns join into one counter-clockwise outline of 28 points. The straight sides are
    // simply the gaps between one arc's end and the next arc's start.
    const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    const float starts[4] = {-0.5f * kPi, 0.f, 0.5f * kPi, kPi};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 6; ++i) {
            float a = starts[c] + 0.5f * kPi * static_cast<float>(i) / 6.f;
            p.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * r);
        }
    return p;
}

Polygon Box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A straight stroke of `t` thickness between two points.
Polygon Bar(Vec2 a, Vec2 b, float t) {
    Vec2 d = b - a;
    float len = glm::length(d);
    // Coinciding ends have no direction to be perpendicular to, and dividing by the length would
    // give NaNs. The empty polygon passes through ClipHalfPlane unchanged and Fan ignores it.
    if (len < 1e-6f) return {};
    Vec2 n = Vec2(-d.y, d.x) / len * (t * 0.5f);
    return {a - n, b - n, b + n, a + n};
}

// A ring segment from angle a0 to a1 (degrees, counter-clockwise from +x) as convex pieces.
void Arc(std::vector<Part>& parts, Vec2 c, float r0, float r1, float a0, float a1, float shade,
         int segs = 20) {
    // A ring segment as a whole is not convex, so each step becomes its own quad. One piece's end
    // angle comes from the same formula as the next one's start, so neighbours share an edge
    // without a gap: 60 to 330 degrees in 20 steps gives pieces of 13.5 degrees.
    for (int i = 0; i < segs; ++i) {
        float s = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segs)) * math::kDeg2Rad;
        float e = (a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segs)) * math::kDeg2Rad;
        Vec2 ds(std::cos(s), std::sin(s)), de(std::cos(e), std::sin(e));
        parts.push_back({{c + ds * r0, c + ds * r1, c + de * r1, c + de * r0}, shade});
    }
}

void Star(std::vector<Part>& parts, Vec2 c, float outer, float inner, float shade) {
    // Each turn covers one fifth of the star: from an outer point to the inner notch 36 degrees
    // on, then to the next outer point at 72. For i = 0 these are 90, 126 and 162 degrees, so the
    // first tip points up; the last turn ends at 450 degrees, which is the first tip again.
    for (int i = 0; i < 5; ++i) {
        float a = (90.f + 72.f * static_cast<float>(i)) * math::kDeg2Rad;
        float b = a + 36.f * math::kDeg2Rad, n = a + 72.f * math::kDeg2Rad;
        Vec2 po = c + Vec2(std::cos(a), std::sin(a)) * outer;
        Vec2 pi = c + Vec2(std::cos(b), std::sin(b)) * inner;
        Vec2 pn = c + Vec2(std::cos(n), std::sin(n)) * outer;
        parts.push_back({{c, po, pi}, shade});
        parts.push_back({{c, pi, pn}, shade});
    }
}

void Hand(std::vector<Part>& p) {
    p.push_back({RoundedRect(0.3f, 0.08f, 0.45f, 0.42f, 0.1f), 1.f});
    p.push_back({RoundedRect(0.42f, 0.4f, 0.13f, 0.5f, 0.06f), 1.f});
    p.push_back({RoundedRect(0.55f, 0.38f, 0.11f, 0.22f, 0.05f), 0.92f});
    p.push_back({RoundedRect(0.65f, 0.36f, 0.1f, 0.2f, 0.05f), 0.92f});
    p.push_back({Bar({0.32f, 0.3f}, {0.18f, 0.45f}, 0.11f), 0.92f});
}

void Speaker(std::vector<Part>& p) {
    // Stays left of x = 0.48, which leaves the right half free for the sound waves or the cross.
    p.push_back({Box(0.1f, 0.38f, 0.28f, 0.62f), 1.f});
    p.push_back({{{0.28f, 0.38f}, {0.48f, 0.18f}, {0.48f, 0.82f}, {0.28f, 0.62f}}, 1.f});
}

void Phone(std::vector<Part>& p) {
    p.push_back({RoundedRect(0.32f, 0.12f, 0.36f, 0.76f, 0.07f), 1.f});
    p.push_back({Box(0.37f, 0.24f, 0.63f, 0.76f), 0.6f});
}

// The parts of a known picture, in a unit square; false for ids drawn another way.
bool PictureParts(std::string_view id, std::vector<Part>& p) {
    if (id == "gem") {
        p.push_back({{{0.1f, 0.62f}, {0.3f, 0.88f}, {0.7f, 0.88f}, {0.9f, 0.62f}, {0.5f, 0.08f}}, 1.f});
        p.push_back({{{0.3f, 0.88f}, {0.5f, 0.62f}, {0.7f, 0.88f}}, 1.35f});
        p.push_back({{{0.1f, 0.62f}, {0.9f, 0.62f}, {0.5f, 0.08f}}, 0.8f});
    } else if (id == "coin") {
        p.push_back({Ellipse(0.5f, 0.5f, 0.48f, 0.48f), 1.f});
        p.push_back({Ellipse(0.5f, 0.5f, 0.36f, 0.36f), 0.82f});
        p.push_back({RoundedRect(0.44f, 0.3f, 0.12f, 0.4f, 0.05f), 1.25f});
    } else if (id == "hand") {
        Hand(p);
    } else if (id == "hand_tap") {
        Hand(p);
        Arc(p, {0.485f, 0.84f}, 0.09f, 0.13f, 20.f, 160.f, 1.3f, 10);
    } else if (id == "lock") {
        // The shackle goes in before the body: its ends stop at y = 0.55 and the body reaches up
        // to 0.58, so the body covers the joint.
        Arc(p, {0.5f, 0.55f}, 0.16f, 0.25f, 0.f, 180.f, 0.85f, 14);
        p.push_back({RoundedRect(0.18f, 0.08f, 0.64f, 0.5f, 0.06f), 1.f});
        p.push_back({Ellipse(0.5f, 0.34f, 0.07f, 0.07f, 16), 0.45f});
        p.push_back({Box(0.47f, 0.16f, 0.53f, 0.32f), 0.45f});
    } else if (id == "gear") {
        for (int i = 0; i < 8; ++i) {
            float a = 45.f * static_cast<float>(i) * math::kDeg2Rad;
            Vec2 d(std::cos(a), std::sin(a));
            // The teeth start at 0.25 from the centre, inside the disc of radius 0.32 added below,
            // so their inner ends do not show as separate bars.
            p.push_back({Bar(Vec2(0.5f) + d * 0.25f, Vec2(0.5f) + d * 0.46f, 0.15f), 1.f});
        }
        p.push_back({Ellipse(0.5f, 0.5f, 0.32f, 0.32f), 1.f});
        p.push_back({Ellipse(0.5f, 0.5f, 0.12f, 0.12f, 20), 0.5f});
    } else if (id == "pause") {
        p.push_back({RoundedRect(0.22f, 0.15f, 0.2f, 0.7f, 0.05f), 1.f});
        p.push_back({RoundedRect(0.58f, 0.15f, 0.2f, 0.7f, 0.05f), 1.f});
    } else if (id == "play") {
        p.push_back({{{0.25f, 0.12f}, {0.85f, 0.5f}, {0.25f, 0.88f}}, 1.f});
    } else if (id == "retry") {
        // The ring leaves 90 degrees open, from 330 round to 60, and the arrowhead sits at the 60
        // degree end.
        Arc(p, {0.5f, 0.5f}, 0.26f, 0.38f, 60.f, 330.f, 1.f);
        p.push_back({{{0.56f, 0.98f}, {0.56f, 0.62f}, {0.8f, 0.8f}}, 1.f});
    } else if (id == "close") {
        p.push_back({Bar({0.18f, 0.18f}, {0.82f, 0.82f}, 0.16f), 1.f});
        p.push_back({Bar({0.18f, 0.82f}, {0.82f, 0.18f}, 0.16f), 1.f});
    } else if (id == "sound_on") {
        Speaker(p);
        Arc(p, {0.48f, 0.5f}, 0.14f, 0.2f, -50.f, 50.f, 1.f, 8);
        Arc(p, {0.48f, 0.5f}, 0.28f, 0.34f, -50.f, 50.f, 1.f, 10);
    } else if (id == "sound_off") {
        Speaker(p);
        p.push_back({Bar({0.6f, 0.35f}, {0.88f, 0.65f}, 0.08f), 1.f});
        p.push_back({Bar({0.6f, 0.65f}, {0.88f, 0.35f}, 0.08f), 1.f});
    } else if (id == "vibration_on") {
        Phone(p);
        for (float x : {0.16f, 0.8f}) p.push_back({Box(x, 0.32f, x + 0.05f, 0.68f), 1.f});
        for (float x : {0.06f, 0.9f}) p.push_back({Box(x, 0.4f, x + 0.04f, 0.6f), 1.f});
    } else if (id == "vibration_off") {
        Phone(p);
        p.push_back({Bar({0.15f, 0.15f}, {0.85f, 0.85f}, 0.08f), 1.3f});
    } else if (id == "star") {
        Star(p, {0.5f, 0.47f}, 0.5f, 0.21f, 1.f);
    } else if (id == "arrow") {
        p.push_back({Box(0.1f, 0.4f, 0.55f, 0.6f), 1.f});
        p.push_back({{{0.5f, 0.15f}, {0.92f, 0.5f}, {0.5f, 0.85f}}, 1.f});
    } else if (id == "check") {
        p.push_back({Bar({0.12f, 0.5f}, {0.4f, 0.22f}, 0.15f), 1.f});
        p.push_back({Bar({0.35f, 0.22f}, {0.88f, 0.8f}, 0.15f), 1.f});
    } else if (id == "plus") {
        p.push_back({Box(0.41f, 0.12f, 0.59f, 0.88f), 1.f});
        p.push_back({Box(0.12f, 0.41f, 0.88f, 0.59f), 1.f});
    } else if (id == "knife") {
        p.push_back({{{0.04f, 0.34f}, {0.62f, 0.34f}, {0.62f, 0.72f}, {0.26f, 0.66f}}, 1.25f});
        p.push_back({RoundedRect(0.6f, 0.37f, 0.36f, 0.2f, 0.07f), 0.6f});
    } else if (id == "stopwatch") {
        Arc(p, {0.5f, 0.44f}, 0.3f, 0.4f, 0.f, 360.f, 1.f, 28);
        p.push_back({Box(0.43f, 0.84f, 0.57f, 0.96f), 1.f});
        p.push_back({Bar({0.5f, 0.44f}, {0.66f, 0.6f}, 0.07f), 1.f});
        p.push_back({Ellipse(0.5f, 0.44f, 0.06f, 0.06f, 12), 1.f});
    } else if (id == "soap") {
        p.push_back({RoundedRect(0.1f, 0.22f, 0.8f, 0.46f, 0.14f), 1.f});
        p.push_back({Ellipse(0.72f, 0.78f, 0.08f, 0.08f, 16), 1.4f});
        p.push_back({Ellipse(0.56f, 0.86f, 0.05f, 0.05f, 12), 1.4f});
        p.push_back({RoundedRect(0.22f, 0.5f, 0.36f, 0.08f, 0.04f), 1.3f});
    } else if (id == "plate") {
        p.push_back({Ellipse(0.5f, 0.5f, 0.48f, 0.48f), 1.f});
        p.push_back({Ellipse(0.5f, 0.5f, 0.32f, 0.32f), 0.85f});
    } else if (id == "glass") {
        p.push_back({{{0.32f, 0.1f}, {0.68f, 0.1f}, {0.76f, 0.9f}, {0.24f, 0.9f}}, 1.f});
        p.push_back({{{0.34f, 0.16f}, {0.66f, 0.16f}, {0.7f, 0.55f}, {0.3f, 0.55f}}, 0.78f});
    } else if (id == "fridge") {
        p.push_back({RoundedRect(0.2f, 0.04f, 0.6f, 0.92f, 0.08f), 1.f});
        p.push_back({Box(0.2f, 0.6f, 0.8f, 0.63f), 0.55f});
        p.push_back({Box(0.28f, 0.68f, 0.32f, 0.86f), 0.55f});
        p.push_back({Box(0.28f, 0.36f, 0.32f, 0.54f), 0.55f});
    } else {
        // Nothing has been added to `p` at this point; PaintPicture then paints the id as text.
        return false;
    }
    return true;
}

Vec4 Shade(Vec4 c, float shade) {
    // Lightening moves each channel towards 1 instead of multiplying, so a channel at 0 lightens
    // too and none passes 1: 0.4 with shade 1.35 becomes 0.4 + 0.6 * 0.35 = 0.61. A shade of 2 or
    // more gives white. Alpha is kept in both cases.
    if (shade <= 1.f) return {c.r * shade, c.g * shade, c.b * shade, c.a};
    float t = std::min(shade - 1.f, 1.f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Keeps the part of a convex polygon where dot(n, p) <= d.
Polygon ClipHalfPlane(const Polygon& poly, Vec2 n, float d) {
    Polygon out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Signed distances from the cutting line, negative on the kept side (true lengths when `n`
        // is a unit vector).
        float da = glm::dot(n, a) - d, db = glm::dot(n, b) - d;
        if (da <= 0) out.push_back(a);
        // The edge crosses the line, so the crossing point joins the outline. With n = (1, 0), d =
        // 0.5 and an edge from x = 0.2 to x = 0.8, da is -0.3 and db is 0.3, so the point lies at
        // 0.5 of the edge. A polygon wholly outside comes back empty.
        if ((da < 0) != (db < 0) && std::fabs(da - db) > 1e-9f) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Where a ray from `c` (inside the convex polygon) along `dir` leaves it.
Vec2 RayExit(const Polygon& poly, Vec2 c, Vec2 dir) {
    float best = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        // Solves c + dir * t = a + e * s with 2D cross products: t is the distance along the ray
        // (in lengths of `dir`), s the position along the edge from 0 to 1. For c = (0, 0), dir =
        // (1, 0) and the edge (2, -1) to (2, 1), den is 2, t is 2 and s is 0.5.
        float den = dir.x * e.y - dir.y * e.x;
        // An edge parallel to the ray has no single crossing, and den would divide by about zero.
        if (std::fabs(den) < 1e-9f) continue;
        Vec2 ac = a - c;
        float t = (ac.x * e.y - ac.y * e.x) / den;
        float s = (ac.x * dir.y - ac.y * dir.x) / den;
        // The slack around 0 and 1 keeps a ray through a corner from slipping between both edges
        // by rounding. With no hit at all `best` stays 0 and the result is `c` itself.
        if (t > best && s >= -1e-4f && s <= 1.0001f) best = t;
    }
    return c + dir * best;
}

}  // namespace

// A polygon of n points gives n - 2 triangles, all sharing its first point. The vertices carry
// `white_` as their texture coordinate, so PaintGraphic has to set it before anything is fanned.
void UiPainter::Fan(const Polygon& poly, const Mat4& toScreen, Vec4 color,
                    std::vector<TextVertex>& out) const {
    if (poly.size() < 3) return;
    // The w component is dropped without a divide, so the matrix must be affine.
    auto at = [&](Vec2 p) { out.push_back({Vec3(toScreen * Vec4(p, 0, 1)), white_, color}); };
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        at(poly[0]);
        at(poly[i]);
        at(poly[i + 1]);
    }
}

void UiPainter::Paint(Engine& engine, std::vector<TextVertex>& out) {
    engine.ui().ForEachDrawable([&](Graphic& g, const Canvas& canvas) {
        if (canvas.renderMode == Canvas::RenderMode::WorldSpace) return;
        RectTransform* rt = g.rectTransform();
        if (rt) PaintGraphic(g, rt->localToScreenMatrix(), out);
    });
}

void UiPainter::PaintGraphic(const Graphic& g, const Mat4& toTarget, std::vector<TextVertex>& out) {
    // Set again on each call because every image path below ends in Fan, which reads it. Without a
    // loaded font there is no atlas position to ask for, and a fixed coordinate stands in.
    white_ = font_.loaded() ? font_.WhiteUv() : Vec2(0.5f);
    if (auto* image = dynamic_cast<const Image*>(&g)) {
        PaintImage(*image, toTarget, out);
    } else if (auto* label = dynamic_cast<const TextLabel*>(&g)) {
        RectTransform* rt = label->rectTransform();
        if (!rt || label->text.empty()) return;
        Rect r = rt->rect();
        // Cached glyphs start at the rectangle's bottom left corner, while the matrix expects the
        // element's local units, where that corner is (r.x, r.y). glm::translate multiplies on the
        // right, so the shift happens in local units before the mapping.
        text_.Append(*label, glm::translate(toTarget, Vec3(r.x, r.y, 0)), out);
    }
}

void UiPainter::PaintImage(const Image& image, const Mat4& toScreen, std::vector<TextVertex>& out) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color dc = image.DrawColor();
    Vec4 color{dc.r, dc.g, dc.b, dc.a};
    if (color.a <= 0.002f) return;
    Rect r = rt->rect();
    const std::string& id = image.pictureId;
    // These three ids, and an empty one, are plain shapes stretched to the rectangle; other ids
    // are pictures with their own proportions and fill handling.
    if (!id.empty() && id != "rounded" && id != "progress_bar" && id != "circle") {
        PaintPicture(id, image, toScreen, color, out);
        return;
    }
    Polygon shape;
    if (id == "circle") {
        shape = Ellipse(r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f, 48);
    } else {
        float radius = image.cornerRadius;
        // An explicit corner radius wins for "rounded"; the default is a quarter of the shorter
        // side, 20 for 200 x 80.
        if (id == "rounded" && radius <= 0) radius = std::min(r.width, r.height) * 0.25f;
        // Replaces whatever corner radius the image has: 200 x 40 gets 20, a bar with semicircular
        // ends.
        if (id == "progress_bar") radius = std::min(r.width, r.height) * 0.5f;
        shape = RoundedRect(r.x, r.y, r.width, r.height, radius);
    }
    float fill = image.fill();
    // Applies to every fill method, None included.
    if (fill <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::None:
            Fan(shape, toScreen, color, out);
            break;
        case Image::FillMethod::Horizontal: {
            bool fromRight = image.fillOrigin == Image::kRight;
            // The shape is cut, not narrowed, so its corners keep their form while the bar fills.
            // With r.x = 10, width 200 and fill 0.25, a fill from the left keeps x <= 60; from the
            // right the cut is at 160, and the negated normal and distance turn the test into x >=
            // 160.
            float cut = fromRight ? r.x + r.width * (1 - fill) : r.x + r.width * fill;
            Fan(fromRight ? ClipHalfPlane(shape, {-1, 0}, -cut) : ClipHalfPlane(shape, {1, 0}, cut), toScreen,
                color, out);
            break;
        }
        case Image::FillMethod::Vertical: {
            bool fromTop = image.fillOrigin == Image::kTop;
            // The same cut along y, which points up: a fill from the top keeps the part above the
            // line.
            float cut = fromTop ? r.y + r.height * (1 - fill) : r.y + r.height * fill;
            Fan(fromTop ? ClipHalfPlane(shape, {0, -1}, -cut) : ClipHalfPlane(shape, {0, 1}, cut), toScreen,
                color, out);
            break;
        }
        case Image::FillMethod::Radial360: {
            // Origins: 0 bottom, 1 right, 2 top, 3 left; a clockwise fill turns towards smaller angles.
            const float starts[4] = {-90.f, 0.f, 90.f, 180.f};
            // The clamp keeps an out-of-range origin from reading past the table.
            float start = starts[std::clamp(image.fillOrigin, 0, 3)];
            // Origin 2 with a clockwise fill of 0.25 runs from 90 down to 0 degrees, the top right
            // quarter.
            float sweep = fill * 360.f * (image.fillClockwise ? -1.f : 1.f);
            Vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            // About one step per 5 degrees, so the straight chords between exits stay close to the
            // outline: a fill of 0.25 takes 18 steps. Very small fills still get 2.
            int steps = std::max(2, static_cast<int>(std::ceil(fill * 72.f)));
            Vec2 prev{};
            for (int i = 0; i <= steps; ++i) {
                float a =
                    (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * math::kDeg2Rad;
                Vec2 p = RayExit(shape, c, {std::cos(a), std::sin(a)});
                // The first ray has no predecessor and only sets `prev`; each later one closes a
                // wedge from the centre, so steps + 1 rays make `steps` triangles.
                if (i > 0) Fan({c, prev, p}, toScreen, color, out);
                prev = p;
            }
            break;
        }
    }
}

void UiPainter::PaintPicture(std::string_view id, const Image& image, const Mat4& toScreen, Vec4 color,
                             std::vector<TextVertex>& out) {
    // PaintImage has already returned for an image without a rectangle, so the pointer is not
    // checked again here.
    Rect r = image.rectTransform()->rect();
    std::vector<Part> parts;
    if (!PictureParts(id, parts)) {
        PaintName(id, toScreen, r.x, r.y, r.width, r.height, color, out);
        return;
    }
    // Pictures keep their proportions, centred in the rectangle.
    float side = std::min(r.width, r.height);
    // In a 200 x 100 rectangle the side is 100 and the picture starts 50 in from the left. The
    // scale must come after the translate: it then acts on the unit-square points first, and the
    // offset stays in local units.
    Mat4 m = glm::translate(toScreen, Vec3(r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, 0));
    m = glm::scale(m, Vec3(side, side, 1));
    float fill = image.fill();
    for (Part& part : parts) {
        // Moving is fine because `parts` is local and only the shade is read from the part
        // afterwards.
        Polygon poly = std::move(part.poly);
        // Parts are clipped before `m` applies, so the cut is a fraction of the picture's square,
        // not of the wider or taller rectangle. A fill of 0.25 from the right keeps -x <= -0.75,
        // that is x >= 0.75. Parts beyond the cut become empty and draw nothing.
        if (image.fillMethod == Image::FillMethod::Horizontal)
            poly = image.fillOrigin == Image::kRight ? ClipHalfPlane(poly, {-1, 0}, fill - 1)
                                                     : ClipHalfPlane(poly, {1, 0}, fill);
        else if (image.fillMethod == Image::FillMethod::Vertical)
            poly = image.fillOrigin == Image::kTop ? ClipHalfPlane(poly, {0, -1}, fill - 1)
                                                   : ClipHalfPlane(poly, {0, 1}, fill);
        Fan(poly, m, Shade(color, part.shade), out);
    }
}

// An id the front end has no picture for still shows what was asked for.
void UiPainter::PaintName(std::string_view id, const Mat4& toScreen, float x, float y, float w, float h,
                          Vec4 color, std::vector<TextVertex>& out) {
    // The panel uses a darkened version of the same colour, so the name in the full colour stands
    // out on it.
    Fan(RoundedRect(x, y, w, h, std::min(w, h) * 0.1f), toScreen, Shade(color, 0.35f), out);
    if (!font_.loaded()) return;
    TextBox box{w, h, 0, 0, true};
    // The upper limit never drops below the lower one of 4, even when the rectangle is less than 8
    // high.
    float size = font_.FitSize(id, 4.f, std::max(4.f, h * 0.5f), box);
    TextMesh mesh = font_.Layout(id, size, box);
    // The glyphs are laid out from the box's own corner; the offset moves them to the rectangle's
    // corner before `toScreen` applies.
    for (const GlyphQuad& q : mesh.quads) AppendGlyph(q, toScreen, {x, y}, color, out);
}

}  // namespace suds::app
