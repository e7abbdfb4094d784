// LevelMap: a top-down plan of a runner level, drawn in software into a pixel buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "engine/Math.h"
#include "engine/util/Spline.h"

namespace suds::app {

class FontAtlas;

// RGB pixels, three bytes each, top row first.
struct MapImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    Color At(int x, int y) const;
};

// The plan's colours, so that a reader of the picture (or a test) can tell the pieces apart.
namespace map_colours {
inline constexpr Color kPositiveGate{0.2f, 0.72f, 0.35f, 1};
inline constexpr Color kNegativeGate{0.9f, 0.25f, 0.28f, 1};
inline constexpr Color kLayerGate{0.5f, 0.38f, 0.22f, 1};
inline constexpr Color kSoapGate{0.98f, 0.55f, 0.8f, 1};
inline constexpr Color kTrack{0.93f, 0.94f, 0.97f, 1};
inline constexpr Color kObstacle{0.55f, 0.42f, 0.7f, 1};
}  // namespace map_colours

class LevelMap {
public:
    // Lays the plan of `layout` out: the image's size and where the track lands in it.
    explicit LevelMap(const content::LevelLayout& layout);
    // Draws it, the texts with `font` (none without one).
    MapImage Draw(const FontAtlas* font) const;
    // The pixel of the track place `d` along, `x` to the right.
    Vec2 PixelOf(float d, float x) const;
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels per unit of the track: 16, less for a track so long that the picture would pass
    // kMaxSide pixels.
    float scale() const { return scale_; }
    static constexpr float kPixelsPerUnit = 16;
    static constexpr int kMaxSide = 16000;

private:
    Vec2 ToPixel(Vec3 world) const;
    Vec3 WorldAt(float d, float x) const;

    const content::LevelLayout& layout_;
    Spline spline_;
    float minX_ = 0, maxZ_ = 0;
    float scale_ = kPixelsPerUnit;
    int width_ = 0, height_ = 0;
};

// The maps side by side under their names, scaled down to one height.
MapImage ContactSheet(const std::vector<std::pair<std::string, MapImage>>& maps, const FontAtlas* font);

// The font the maps are written in; null (logged) when the system has none.
std::unique_ptr<FontAtlas> LoadMapFont();

// --level-map: draws level `which` (a number, a level file's path, or "all" for every level of the
// folder and a contact sheet) of the asset folder `assets` (empty: the shipped one) into `out` (a PNG,
// or a folder for "all"). The exit code: 0, 1 when a file is refused or not written, 2 for bad
// arguments; what went wrong is said on standard error.
int DrawLevelMaps(const std::string& assets, const std::string& which, const std::string& out);

// Writes `image` as a PNG; false with `error` when it could not be written whole.
bool WriteMapPng(const std::string& path, const MapImage& image, std::string& error);

}  // namespace suds::app
