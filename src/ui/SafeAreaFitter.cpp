// SafeAreaFitter: the safe area as anchor fractions of the screen.
#include "ui/SafeAreaFitter.h"

#include <string>

#include "engine/ui/RectTransform.h"

namespace suds {

void SafeAreaFitter::Awake() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        LogWarning("SafeAreaFitter: " + name() + " has no RectTransform to fit");
        return;
    }
    const Screen& screen = GetScreen();
    if (screen.width <= 0 || screen.height <= 0) {
        // A window minimised at start-up reports no size; fractions of it would be meaningless.
        LogWarning("SafeAreaFitter: the screen has no size; " + name() + " keeps its anchors");
        return;
    }
    const Rect& safe = screen.safeArea;
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    rect->SetAnchors(Vec2{safe.x / w, safe.y / h},
                     Vec2{(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace suds
