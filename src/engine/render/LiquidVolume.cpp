// Liquid level and the world height of its surface.
#include "engine/render/LiquidVolume.h"

#include "engine/Transform.h"

namespace suds {

float LiquidVolume::clampedLevel() const {
    return math::Clamp01(level);
}

float LiquidVolume::surfaceHeight() const {
    // The column is centred on the object like its mesh, so its bottom is half a height below.
    Transform* t = transform();
    if (!t) return 0.f;
    float worldHeight = height * t->lossyScale().y;
    return t->position().y + (clampedLevel() - 0.5f) * worldHeight;
}

}  // namespace suds
