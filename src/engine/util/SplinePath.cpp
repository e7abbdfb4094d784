// Spline path: the local curve and a world copy rebuilt whenever the object's transform changes.
#include "engine/util/SplinePath.h"

#include "engine/Transform.h"

namespace suds {

void SplinePath::SetPoints(std::vector<Vec3> localPoints, bool closed) {
    local_.SetClosed(closed);
    local_.SetPoints(std::move(localPoints));
    worldDirty_ = true;
}

void SplinePath::SetUpHint(const Vec3& up) {
    local_.SetUpHint(up);
    worldDirty_ = true;
}

const Spline& SplinePath::worldSpline() const {
    Transform* t = transform();
    if (!t) return local_;
    Mat4 m = t->localToWorldMatrix();
    if (!worldDirty_ && m == worldBuiltFor_) return world_;
    std::vector<Vec3> pts;
    pts.reserve(local_.points().size());
    for (const Vec3& p : local_.points()) pts.push_back(Vec3(m * Vec4(p, 1.f)));
    // Built quietly: SetPoints has already reported a point list too short for a curve.
    world_ = Spline(std::move(pts), local_.closed());
    world_.SetUpHint(Vec3(m * Vec4(local_.upHint(), 0.f)));
    worldBuiltFor_ = m;
    worldDirty_ = false;
    return world_;
}

}  // namespace suds
