// SpriteRenderer: a flat picture in the world (a quad facing -Z), tinted and shaped by its material.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace suds {

class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    // Starts with a plain material of its own. A template copy owns a copy of the material when
    // the original owned it, otherwise shares it.
    SpriteRenderer();

    Color color = Color::White();
    std::string sprite;  // picture id; empty draws a plain quad
    Vec2 size{1, 1};     // world units before the object's scale
    int sortingOrder = 0;

    MaterialPtr sharedMaterial() const { return material_.get(); }
    void SetSharedMaterial(MaterialPtr m);
    // Own copy on first access; float properties shape the picture, e.g. kArcProperty.
    MaterialPtr material();

    // Degrees of a ring picture that are drawn, 0..360 (360 when unset). A material with this float
    // draws the sprite as a ring (a zone's countdown ring).
    static constexpr const char* kArcProperty = "_Arc1";
    float arc() const;

private:
    MaterialSlot material_;
};

}  // namespace suds
