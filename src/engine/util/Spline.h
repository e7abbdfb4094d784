// Spline: a smooth curve through control points (centripetal Catmull-Rom), walked by arc length.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace suds {

// A point on a spline: `percent` is the fraction of the curve's length from its start.
struct SplineSample {
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};  // unit tangent in the direction of travel
    Vec3 up{0, 1, 0};       // unit, square to forward, as close to the spline's up hint as possible
    Vec3 right{1, 0, 0};    // unit, completes the frame (left-handed: right = up x forward)
    float percent = 0;
    Quat rotation() const { return math::LookRotation(forward, up); }
};

class Spline {
public:
    Spline() = default;
    // Builds without complaint; SetPoints reports a list too short to make a curve.
    explicit Spline(std::vector<Vec3> points, bool closed = false);

    // Fewer than two points gives an empty curve (logged): every query answers the single point or
    // the origin.
    void SetPoints(std::vector<Vec3> points);
    const std::vector<Vec3>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    void SetClosed(bool closed);
    bool closed() const { return closed_; }
    // The up the frame leans to (world up by default).
    void SetUpHint(const Vec3& up);
    const Vec3& upHint() const { return upHint_; }
    // Lookup-table steps per segment: more gives a more even walk.
    void SetResolution(int stepsPerSegment);

    float Length() const { return length_; }
    // `percent` is clamped to 0..1 (wrapped for a closed curve).
    SplineSample Evaluate(float percent) const;
    Vec3 EvaluatePosition(float percent) const { return Evaluate(percent).position; }
    // The percent of the point on the curve nearest to `point`.
    float Project(const Vec3& point) const;
    // The percent reached by going `distance` along the curve from `fromPercent` (negative goes back),
    // clamped to the ends (wrapped for a closed curve).
    float Travel(float fromPercent, float distance) const;
    float PercentToDistance(float percent) const;
    float DistanceToPercent(float distance) const;

private:
    void Rebuild();
    Vec3 CurvePoint(int segment, float t) const;
    Vec3 ControlPoint(int i) const;
    int segmentCount() const;
    // Curve parameter (segment + t) at an arc-length distance.
    void Locate(float distance, int& segment, float& t) const;
    float Wrap(float percent) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    Vec3 upHint_{0, 1, 0};
    int steps_ = 24;
    std::vector<float> table_;   // arc length at each lookup step, steps_ per segment plus the end
    std::vector<Vec3> samples_;  // curve point at each lookup step
    float length_ = 0;
};

}  // namespace suds
