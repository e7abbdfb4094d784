// SpriteRenderer: a flat picture in the world (a quad facing -Z), tinted and shaped by its material.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace suds {

class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    SpriteRenderer();
    // Copies own their material when the original did, otherwise share it.
    SpriteRenderer(const SpriteRenderer& o);

    Color color = Color::White();
    std::string sprite;  // picture id; empty draws a plain quad
    Vec2 size{1, 1};     // world units before the object's scale
    int sortingOrder = 0;

    MaterialPtr sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m);
    // Own copy on first access; float properties shape the picture, e.g. kArcProperty.
    MaterialPtr material();

    // Degrees of a ring picture that are drawn, 0..360 (360 when unset).
    static constexpr const char* kArcProperty = "_Arc";
    float arc() const;

private:
    MaterialPtr material_;
    bool owned_ = true;
};

}  // namespace suds
