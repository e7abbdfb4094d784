// Figure: limbs drawn around a renderer's shape, swinging in a run cycle as its object moves and
// thrown up while it is pushed backwards. How it looks only: the game never reads it.
#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"

namespace suds {

enum class PrimitiveMesh;

struct FigureLimb {
    PrimitiveMesh mesh;
    Color color = Color::White();
    Vec3 pivot{0, 0, 0};  // the joint (shoulder, hip) in the object's local units
    Vec3 size{0.2f, 0.6f, 0.2f};  // the limb's scale; it hangs down from the joint by half its height
    float swing = 35.f;   // degrees forward and back at a full stride
    float phase = 0.f;    // degrees into the cycle: 0 and 180 for the two sides
    float stagger = 0.f;  // degrees the limb is raised forward while the object is pushed back
};

struct Figure {
    std::vector<FigureLimb> limbs;
    float stride = 1.6f;  // world units of travel per cycle
};

using FigurePtr = std::shared_ptr<const Figure>;

// A limb's local matrix (relative to the figure's object) at `cycle` degrees into the run cycle, with
// `stride` (0 standing to 1 full stride) and `stagger` (0 to 1) of the knockback pose.
Mat4 LimbPose(const FigureLimb& limb, float cycle, float stride, float stagger);

}  // namespace suds
