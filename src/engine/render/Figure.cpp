// The pose of a figure's limbs.
#include "engine/render/Figure.h"

#include <cmath>

namespace suds {

Mat4 LimbPose(const FigureLimb& limb, float cycle, float stride, float stagger) {
    const float swing = limb.swing * stride * std::sin(glm::radians(cycle + limb.phase));
    // A negative angle about +X swings the end of a hanging limb towards +Z, the figure's front.
    const float angle = glm::radians(swing * (1.f - stagger) - limb.stagger * stagger);
    Mat4 m = glm::translate(Mat4(1.f), limb.pivot);
    m = glm::rotate(m, angle, Vec3(1, 0, 0));
    m = glm::translate(m, Vec3(0, -limb.size.y * 0.5f, 0));
    return glm::scale(m, limb.size);
}

}  // namespace suds
