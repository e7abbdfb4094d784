// SplinePath: a spline placed in the world by its object's transform; the track a follower rides.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/util/Spline.h"

namespace suds {

class SplinePath : public ComponentT<SplinePath> {
public:
    // Control points in the object's local space.
    void SetPoints(std::vector<Vec3> localPoints, bool closed = false);
    const std::vector<Vec3>& points() const { return local_.points(); }
    const Spline& localSpline() const { return local_; }
    void SetUpHint(const Vec3& up);

    // World-space queries; they follow the object when it moves, turns or scales.
    const Spline& worldSpline() const;
    float Length() const { return worldSpline().Length(); }
    SplineSample Evaluate(float percent) const { return worldSpline().Evaluate(percent); }
    float Project(const Vec3& worldPoint) const { return worldSpline().Project(worldPoint); }
    float Travel(float fromPercent, float distance) const {
        return worldSpline().Travel(fromPercent, distance);
    }

private:
    Spline local_;
    mutable Spline world_;
    mutable Mat4 worldBuiltFor_{0.f};
    mutable bool worldDirty_ = true;
};

}  // namespace suds
