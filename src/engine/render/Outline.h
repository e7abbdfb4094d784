// Outline: a coloured rim drawn around the object's renderers.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace suds {

class Outline : public ComponentT<Outline> {
public:
    Color color = Color::White();
    float width = 2.f;  // pixels; 0 or less draws nothing
};

}  // namespace suds
