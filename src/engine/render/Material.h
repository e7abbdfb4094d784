// Material: colour, named colour/float/texture properties and texture offset of a renderer.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace suds {

class Material {
public:
    // Property names the game writes and the front end draws.
    static constexpr const char* kColor = "_Color";                // the main colour (`color`)
    static constexpr const char* kBaseMap = "_BaseMap";            // the base texture: a pattern id
    static constexpr const char* kShallowColor = "_ShallowColor";  // water: edge colour
    static constexpr const char* kDeepColor = "_DeepColor";        // water: centre colour

    Material() = default;
    explicit Material(std::string name, Color color = Color::White()) : name(std::move(name)), color(color) {}

    std::string name;
    Color color = Color::White();  // main colour; its alpha is the material's alpha
    Vec2 mainTextureOffset{0, 0};  // scrolls the stripe pattern of materials that show one
    bool striped = false;          // draws a stripe pattern that the texture offset moves
    bool transparent = false;      // drawn after opaque objects, sorted back to front
    float gloss = 0.f;             // 0 matte to 1 polished: the size and strength of the highlight

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    void SetColor(const std::string& prop, const Color& c);
    Color GetColor(const std::string& prop) const;  // white when unset
    bool HasColor(const std::string& prop) const { return colors_.count(prop) != 0; }
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop, float def = 0.f) const;
    bool HasFloat(const std::string& prop) const { return floats_.count(prop) != 0; }
    // Named texture slots hold a pattern id: the base texture (kBaseMap) of a drawn material shows
    // "stripes", "grid", "grime" (blotches that shrink as the alpha falls) or, for any other id, a checker, scrolled by `mainTextureOffset`; clearing leaves the
    // slot empty, restoring brings back the id it had before the last clear.
    void SetTexture(const std::string& prop, const std::string& pictureId);
    const std::string& GetTexture(const std::string& prop) const;  // empty when unset or cleared
    void ClearTexture(const std::string& prop);
    bool hasTextures() const { return !textures_.empty(); }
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

// A renderer's material slot: either shared with other renderers or owned by this one. Copying a slot
// (as a template copy does) shares a shared material and gives the copy its own copy of an owned one,
// so editing one renderer's own material never shows on another.
class MaterialSlot {
public:
    MaterialSlot() = default;
    MaterialSlot(MaterialPtr m, bool owned) : material_(std::move(m)), owned_(owned) {}
    MaterialSlot(const MaterialSlot& o)
        : material_(o.owned_ && o.material_ ? std::make_shared<Material>(*o.material_) : o.material_),
          owned_(o.owned_) {}
    MaterialSlot(MaterialSlot&&) noexcept = default;
    MaterialSlot& operator=(const MaterialSlot& o) {
        if (this != &o) *this = MaterialSlot(o);
        return *this;
    }
    MaterialSlot& operator=(MaterialSlot&&) noexcept = default;

    const MaterialPtr& get() const { return material_; }
    bool owned() const { return owned_; }
    void Share(MaterialPtr m) {
        material_ = std::move(m);
        owned_ = false;
    }
    void Own(MaterialPtr m) {
        material_ = std::move(m);
        owned_ = true;
    }
    // The slot's own material, copying a shared one first.
    const MaterialPtr& MakeOwn() {
        if (!owned_ && material_) material_ = std::make_shared<Material>(*material_);
        owned_ = true;
        return material_;
    }

private:
    MaterialPtr material_;
    bool owned_ = false;
};

}  // namespace suds
