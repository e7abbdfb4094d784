// SplineFollower: moves and turns its object along a SplinePath at a speed, stopping at the ends.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/util/OwnedCallback.h"
#include "engine/util/SplinePath.h"

namespace suds {

class SplineFollower : public ComponentT<SplineFollower> {
public:
    Ref<SplinePath> spline;
    float followSpeed = 0;  // units per second along the curve; negative goes back; 0 stands still
    // While off the follower leaves the object alone; switching it back on picks up from the point of
    // the curve nearest to where the object was moved meanwhile.
    bool follow = true;
    // Applied in the curve's frame: x to the right, y up.
    Vec2 motionOffset{0, 0};
    bool applyRotation = true;

    // Raised once each time a move reaches the end (percent 1) or, going back, the start (percent 0).
    OwnedCallback<> onEndReached;
    OwnedCallback<> onBeginningReached;

    float percent() const { return percent_; }
    // Places the object at `p` (clamped to 0..1) at once, whether following or not.
    void SetPercent(float p);
    // The curve point the object was last placed at.
    const SplineSample& result() const { return result_; }
    // Travelled distance from the start of the curve.
    float distance() const;

    void Start() override;
    void Update() override;
    // Moves on by `dt` seconds (Update passes the scaled frame time).
    void Step(float dt);

private:
    void Place();
    void PickUpWhereMoved(SplinePath& path);
    float percent_ = 0;
    SplineSample result_;
    Vec3 placedAt_{0, 0, 0};
    bool placed_ = false;
    bool wasFollowing_ = true;
};

}  // namespace suds
