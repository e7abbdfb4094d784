// Image: a coloured UI rectangle or vector picture, optionally filled partially.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace suds {

// The vector pictures the front end knows how to draw, by id; an empty id is a plain (optionally
// rounded) rectangle. This list is the one place the ids are defined:
//   "gem", "coin", "hand" (resting pointer hand), "hand_tap" (tapping hand), "lock", "gear",
//   "pause", "play", "retry", "close", "sound_on", "sound_off", "vibration_on", "vibration_off",
//   "star", "arrow", "check", "plus", "circle" (filled disc), "rounded" (rounded rectangle),
//   "progress_bar" (a bar's background), "knife", "soap", "plate", "glass", "fridge"
namespace pictures {
const std::vector<std::string_view>& All();
bool IsKnown(std::string_view id);
}  // namespace pictures

class Image : public ComponentT<Image, Graphic> {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { kLeft = 0, kRight = 1, kBottom = 0, kTop = 1 };

    std::string pictureId;  // one of pictures::All(), or empty
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;  // 0..1 of the picture shown; clamped when read through fill()
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    float cornerRadius = 0.f;   // canvas units
    bool preserveAspect = false;

    // Sets the picture; an unknown id is logged and the image falls back to a plain rectangle.
    void SetPicture(const std::string& id);
    // `fillAmount` clamped to 0..1 (a non-number reads as 0); 1 when the image does not fill.
    float fill() const;
};

}  // namespace suds
