// Material properties.
#include "engine/render/Material.h"

namespace suds {

// Stores named properties in maps, with the main colour kept in `color` as well, and parks a
// cleared texture id in a second map until it is restored.
void Material::SetColor(const std::string& prop, const Color& c) {
    if (prop == kColor) color = c;
    colors_[prop] = c;
}

Color Material::GetColor(const std::string& prop) const {
    // `color` can be written directly, which leaves the map entry stale, so the field wins.
    if (prop == kColor) return color;
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color::White() : it->second;
}

float Material::GetFloat(const std::string& prop, float def) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? def : it->second;
}

void Material::SetTexture(const std::string& prop, const std::string& pictureId) {
    textures_[prop] = pictureId;
}

const std::string& Material::GetTexture(const std::string& prop) const {
    static const std::string kNone;
    auto it = textures_.find(prop);
    return it == textures_.end() ? kNone : it->second;
}

void Material::ClearTexture(const std::string& prop) {
    auto it = textures_.find(prop);
    // A second clear stops here, so the id parked by the first one survives.
    if (it == textures_.end()) return;
    clearedTextures_[prop] = it->second;
    textures_.erase(it);
}

void Material::RestoreTexture(const std::string& prop) {
    auto it = clearedTextures_.find(prop);
    if (it == clearedTextures_.end()) return;
    // Replaces an id set since the clear: "grid" cleared, "stripes" set, restore gives "grid".
    textures_[prop] = it->second;
    clearedTextures_.erase(it);
}

}  // namespace suds
