// Sprite renderer material: shared until first written through material().
#include "engine/render/SpriteRenderer.h"

#include "engine/Log.h"

namespace suds {

SpriteRenderer::SpriteRenderer() : material_(std::make_shared<Material>("Sprite")) {}

SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : ComponentT<SpriteRenderer>(o),
      color(o.color),
      sprite(o.sprite),
      size(o.size),
      sortingOrder(o.sortingOrder),
      material_(o.owned_ && o.material_ ? std::make_shared<Material>(*o.material_) : o.material_),
      owned_(o.owned_) {}

void SpriteRenderer::SetSharedMaterial(MaterialPtr m) {
    if (!m) {
        LogWarning("SpriteRenderer: SetSharedMaterial was given no material; using a plain one.");
        m = std::make_shared<Material>("Sprite");
    }
    material_ = std::move(m);
    owned_ = false;
}

MaterialPtr SpriteRenderer::material() {
    if (!owned_) {
        material_ = std::make_shared<Material>(*material_);
        owned_ = true;
    }
    return material_;
}

float SpriteRenderer::arc() const {
    return math::Clamp(material_->GetFloat(kArcProperty, 360.f), 0.f, 360.f);
}

}  // namespace suds
