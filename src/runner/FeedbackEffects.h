// FeedbackEffects: short visible answers to what the player does on the track: a number that pops
// out of a label and floats away, a flash of a body's colours, a shake.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"

namespace suds {

class FeedbackEffects {
public:
    static constexpr float kPopSeconds = 0.8f;
    static constexpr float kFlashSeconds = 0.3f;

    // A copy of `like` showing `text` in `color` pops up where `like` is, rises and shrinks away;
    // it is destroyed after kPopSeconds. Nothing happens without a label.
    static GameObject* PopNumber(const TextLabel* like, const std::string& text, Color color);
    // Every mesh under `root` turns towards `flash` at once and back to its own colour over
    // kFlashSeconds (each renderer's own material, so that other objects sharing it stay put). A
    // flash during a flash starts again from the real colours.
    static void Flash(GameObject* root, Color flash);
    // Shakes the local rotation of `t` by up to `degrees` and back; ignored while it still shakes.
    static void Shake(Transform* t, float seconds, float degrees);
};

}  // namespace suds
