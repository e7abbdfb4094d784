// Spline follower: moves along the path by distance each frame and reports reaching an end.
#include "engine/util/SplineFollower.h"

#include "engine/Engine.h"

namespace suds {

float SplineFollower::distance() const {
    SplinePath* path = spline.Get();
    return path ? path->worldSpline().PercentToDistance(percent_) : 0.f;
}

void SplineFollower::SetPercent(float p) {
    if (!(p == p)) {
        LogError("SplineFollower on \"" + name() + "\": SetPercent was given NaN; ignored.");
        return;
    }
    SplinePath* path = spline.Get();
    // Travelling zero distance wraps the percent on a closed curve: 1.25 becomes 0.25. An open
    // curve, or no path, clamps it to 1.
    percent_ = path && path->localSpline().closed() ? path->worldSpline().Travel(p, 0) : math::Clamp01(p);
    Place();
}

void SplineFollower::Start() {
    // Starting with `follow` on counts as already following, so the first Step keeps `percent_`
    // instead of projecting.
    wasFollowing_ = follow;
    Place();
}

void SplineFollower::Update() {
    Step(Engine::Get().time.deltaTime);
}

void SplineFollower::PickUpWhereMoved(SplinePath& path) {
    if (!placed_ || !transform()) return;
    Vec3 now = transform()->position();
    // An object left where it was keeps its exact percent; projecting it could pick another branch
    // where the curve passes close to itself.
    if (math::Approximately(now, placedAt_)) return;
    // Takes off the offset in the frame of the last placement, so that the projected point is the
    // one on the curve and not the one beside it.
    Vec3 onCurve = now - result_.right * motionOffset.x - result_.up * motionOffset.y;
    percent_ = path.Project(onCurve);
}

void SplineFollower::Step(float dt) {
    SplinePath* path = spline.Get();
    if (!path) return;
    if (!follow) {
        wasFollowing_ = false;
        return;
    }
    if (!wasFollowing_) {
        wasFollowing_ = true;
        PickUpWhereMoved(*path);
    }
    float before = percent_;
    if (followSpeed != 0 && dt > 0) percent_ = path->Travel(percent_, followSpeed * dt);
    // Placed before the callbacks, so a handler finds the object already at the end.
    Place();
    if (path->localSpline().closed()) return;
    // Comparing with `before` raises the event only on arrival: 0.98 to 1 raises it, while the
    // next step starts at 1 and does not.
    if (followSpeed > 0 && percent_ >= 1.f && before < 1.f) onEndReached();
    if (followSpeed < 0 && percent_ <= 0.f && before > 0.f) onBeginningReached();
}

void SplineFollower::Place() {
    SplinePath* path = spline.Get();
    Transform* t = transform();
    if (!path || !t) return;
    result_ = path->Evaluate(percent_);
    Vec3 pos = result_.position + result_.right * motionOffset.x + result_.up * motionOffset.y;
    if (applyRotation) {
        t->SetPositionAndRotation(pos, result_.rotation());
    } else {
        t->SetPosition(pos);
    }
    // Read back from the transform, because PickUpWhereMoved compares against what the transform
    // reports.
    placedAt_ = t->position();
    placed_ = true;
}

}  // namespace suds
