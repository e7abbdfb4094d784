// Material: colour, named colour/float/texture properties and texture offset of a renderer.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace suds {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::White()) : name(std::move(name)), color(color) {}

    std::string name;
    Color color = Color::White();  // main colour; its alpha is the material's alpha
    Vec2 mainTextureOffset{0, 0};  // scrolls the stripe pattern of materials that show one
    bool striped = false;          // draws a stripe pattern that the texture offset moves
    bool transparent = false;      // drawn after opaque objects, sorted back to front

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    void SetColor(const std::string& prop, const Color& c);
    Color GetColor(const std::string& prop) const;  // white when unset
    bool HasColor(const std::string& prop) const { return colors_.count(prop) != 0; }
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop, float def = 0.f) const;
    bool HasFloat(const std::string& prop) const { return floats_.count(prop) != 0; }
    // Named texture slots hold a picture id; clearing leaves the slot empty, restoring brings back
    // the id it had before the last clear.
    void SetTexture(const std::string& prop, const std::string& pictureId);
    std::string GetTexture(const std::string& prop) const;
    void ClearTexture(const std::string& prop);
    void RestoreTexture(const std::string& prop);

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> textures_;
    std::map<std::string, std::string> clearedTextures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace suds
