// WorldLabelLayout: clamping world labels onto the screen and moving them off each other.
#include "engine/ui/WorldLabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace suds {

namespace {

bool Intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The shift along one axis that brings [lo, lo + size] inside [min, max] (the start wins when
// the span is longer than the room).
float ClampShift(float lo, float size, float min, float max) {
    if (lo + size > max) return std::max(min, max - size) - lo;
    if (lo < min) return min - lo;
    return 0;
}

Rect Moved(const Rect& r, Vec2 d) {
    return {r.x + d.x, r.y + d.y, r.width, r.height};
}

Vec2 OntoScreen(const Rect& r, const Rect& room) {
    return {ClampShift(r.x, r.width, room.x, room.x + room.width),
            ClampShift(r.y, r.height, room.y, room.y + room.height)};
}

// Moves `r` vertically off the placed rectangles it covers, trying above and below each and
// keeping the smaller move that stays on screen; a few rounds settle a small pile.
Vec2 OffOthers(const Rect& r, Vec2 shift, const std::vector<Rect>& placed, const Rect& room) {
    constexpr int kRounds = 8;
    float way = 0;  // once moved one way, a label keeps going that way past the next one
    for (int round = 0; round < kRounds; ++round) {
        const Rect now = Moved(r, shift);
        auto hit =
            std::find_if(placed.begin(), placed.end(), [&](const Rect& p) { return RectsOverlap(now, p); });
        if (hit == placed.end()) return shift;
        const float up = hit->y + hit->height - now.y;
        const float down = hit->y - (now.y + now.height);
        const bool upFits = now.y + now.height + up <= room.y + room.height;
        const bool downFits = now.y + down >= room.y;
        float dy = std::abs(up) <= std::abs(down) ? up : down;
        if (upFits != downFits)
            dy = upFits ? up : down;
        else if (way != 0 && upFits)
            dy = way > 0 ? up : down;
        way = dy > 0 ? 1.f : -1.f;
        shift.y += dy;
    }
    return shift;
}

}  // namespace

bool RectsOverlap(const Rect& a, const Rect& b, float slack) {
    Rect inner{a.x + slack, a.y + slack, a.width - 2 * slack, a.height - 2 * slack};
    return inner.width > 0 && inner.height > 0 && Intersects(inner, b);
}

std::vector<Vec2> PlaceWorldLabels(std::span<const LabelBox> labels, Rect screen, float margin) {
    std::vector<Vec2> shifts(labels.size(), Vec2(0));
    const Rect room{screen.x + margin, screen.y + margin, std::max(0.f, screen.width - 2 * margin),
                    std::max(0.f, screen.height - 2 * margin)};
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].depth < labels[b].depth; });
    std::vector<Rect> placed;
    placed.reserve(labels.size());
    for (size_t i : order) {
        const Rect& r = labels[i].rect;
        if (!(r.width > 0 && r.height > 0) || !Intersects(r, screen)) continue;
        Vec2 shift = OffOthers(r, OntoScreen(r, room), placed, room);
        shift += OntoScreen(Moved(r, shift), room);
        shifts[i] = shift;
        placed.push_back(Moved(r, shift));
    }
    return shifts;
}

}  // namespace suds
