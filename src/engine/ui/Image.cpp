// Image: the picture ids and fill clamping.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace suds {

namespace pictures {
// The list is built on the first call and shared afterwards; its views point at string literals,
// so they stay valid.
const std::vector<std::string_view>& All() {
    static const std::vector<std::string_view> kAll = {
        "gem",   "coin",  "hand",  "hand_tap", "lock",      "gear",         "pause",
        "play",  "retry", "close", "sound_on", "sound_off", "vibration_on", "vibration_off",
        "star",  "arrow", "check", "plus",     "circle",    "rounded",      "progress_bar",
        "knife", "soap",  "plate", "glass",    "fridge",    "stopwatch"};
    return kAll;
}

bool IsKnown(std::string_view id) {
    const auto& all = All();
    return std::find(all.begin(), all.end(), id) != all.end();
}
}  // namespace pictures

void Image::SetPicture(const std::string& id) {
    // An empty id skips the lookup, so choosing the plain rectangle logs nothing.
    if (!id.empty() && !pictures::IsKnown(id)) {
        LogWarning("Image '" + name() + "' was given the unknown picture \"" + id +
                   "\"; it is drawn as a plain rectangle.");
        // The previous picture is dropped too, not kept.
        pictureId.clear();
        return;
    }
    pictureId = id;
}

float Image::fill() const {
    // Without a fill method the amount is ignored: 0.3 still reads as 1.
    if (fillMethod == FillMethod::None) return 1.f;
    // This must precede the clamp, whose comparisons are false for NaN and would let it through.
    if (std::isnan(fillAmount)) return 0.f;
    return std::clamp(fillAmount, 0.f, 1.f);
}

}  // namespace suds
