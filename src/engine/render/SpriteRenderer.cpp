// Sprite renderer material: shared until first written through material().
#include "engine/render/SpriteRenderer.h"

#include "engine/Log.h"

namespace suds {

// Draws on a material slot that is either shared or owned, and keeps it filled, since arc() reads
// it without a null check.
SpriteRenderer::SpriteRenderer() : material_(std::make_shared<Material>("Sprite"), true) {}

void SpriteRenderer::SetSharedMaterial(MaterialPtr m) {
    if (!m) {
        LogWarning("SpriteRenderer: SetSharedMaterial was given no material; using a plain one.");
        m = std::make_shared<Material>("Sprite");
    }
    material_.Share(std::move(m));
}

MaterialPtr SpriteRenderer::material() {
    return material_.MakeOwn();
}

float SpriteRenderer::arc() const {
    // Reads without MakeOwn, so asking for the arc does not split off a copy.
    return math::Clamp(material_.get()->GetFloat(kArcProperty, 360.f), 0.f, 360.f);
}

}  // namespace suds
