// LiquidVolume: a container's liquid, drawn as a filled part of its mesh up to a level.
#pragma once

#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"

namespace suds {

class LiquidVolume : public ComponentT<LiquidVolume> {
public:
    float level = 0.5f;  // 0 empty .. 1 full; values outside are drawn clamped
    Color mainColor{0.4f, 0.75f, 1.f, 0.85f};
    PrimitiveMesh mesh = PrimitiveMesh::Cylinder;
    float height = 1.f;  // local height of the liquid column at level 1 (before the object's scale)

    float clampedLevel() const;
    // World y of the liquid surface: the bottom of the column plus level x its world height.
    float surfaceHeight() const;
};

}  // namespace suds
