// Centripetal Catmull-Rom curve with an arc-length lookup table for even walking and projection.
#include "engine/util/Spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace suds {

namespace {

// Knot spacing of the centripetal variant: the square root of the chord, which keeps the curve from
// looping or overshooting at sharp corners.
float KnotStep(const Vec3& a, const Vec3& b) {
    // The floor keeps a small step between coincident points, whose knots would otherwise be
    // equal. A chord of 4 gives a step of 2, a chord of 9 a step of 3.
    return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

// Reads the straight line through `a` at knot `ta` and `b` at knot `tb` at `u`. CurvePoint also
// passes a `u` outside that span for its outer pairs, and the line is then extended.
Vec3 Blend(const Vec3& a, const Vec3& b, float ta, float tb, float u) {
    float span = tb - ta;
    if (std::fabs(span) < 1e-8f) return a;
    return a * ((tb - u) / span) + b * ((u - ta) / span);
}

}  // namespace

Spline::Spline(std::vector<Vec3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    Rebuild();
}

void Spline::SetPoints(std::vector<Vec3> points) {
    // Only a warning: the short list is still stored, and Rebuild leaves the tables empty for it.
    if (points.size() < 2)
        LogWarning("Spline: needs at least two points; got " + std::to_string(points.size()) + ".");
    points_ = std::move(points);
    Rebuild();
}

void Spline::SetClosed(bool closed) {
    closed_ = closed;
    Rebuild();
}

void Spline::SetUpHint(const Vec3& up) {
    Vec3 n = math::Normalized(up);
    // A direction that normalizes to zero falls back to world up. No Rebuild is needed, since the
    // tables hold positions and lengths only and the hint is read in Evaluate.
    upHint_ = glm::dot(n, n) > 0 ? n : math::kUp;
}

void Spline::SetResolution(int stepsPerSegment) {
    steps_ = std::clamp(stepsPerSegment, 1, 1024);
    Rebuild();
}

int Spline::segmentCount() const {
    int n = pointCount();
    if (n < 2) return 0;
    // A closed curve has one more segment, from the last point back to the first: four points give
    // 4 segments closed and 3 open.
    return closed_ ? n : n - 1;
}

Vec3 Spline::ControlPoint(int i) const {
    int n = pointCount();
    // The second modulo handles negative indices: with n = 4, -1 % 4 is -1, and adding 4 gives
    // point 3.
    if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
    // Open ends are mirrored so that the curve leaves the first and last point straight.
    if (i < 0) return points_[0] * 2.f - points_[1];
    if (i >= n) return points_[static_cast<size_t>(n - 1)] * 2.f - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(i)];
}

Vec3 Spline::CurvePoint(int segment, float t) const {
    Vec3 p0 = ControlPoint(segment - 1), p1 = ControlPoint(segment), p2 = ControlPoint(segment + 1),
         p3 = ControlPoint(segment + 2);
    float t0 = 0, t1 = t0 + KnotStep(p0, p1), t2 = t1 + KnotStep(p1, p2), t3 = t2 + KnotStep(p2, p3);
    // At t = 0 `u` is the knot of p1 and the blends collapse to p1; at t = 1 they give p2. The
    // curve therefore passes through its control points and neighbouring segments meet.
    float u = t1 + (t2 - t1) * t;
    Vec3 a1 = Blend(p0, p1, t0, t1, u), a2 = Blend(p1, p2, t1, t2, u), a3 = Blend(p2, p3, t2, t3, u);
    Vec3 b1 = Blend(a1, a2, t0, t2, u), b2 = Blend(a2, a3, t1, t3, u);
    return Blend(b1, b2, t1, t2, u);
}

// Must run after any change to the points, the closed flag or the step count, because the queries
// read both tables. They share indices: entry s * steps_ + k belongs to segment s at t = k /
// steps_, so 3 segments of 24 steps make 73 entries.
void Spline::Rebuild() {
    table_.clear();
    samples_.clear();
    length_ = 0;
    int segs = segmentCount();
    if (segs == 0) return;
    table_.reserve(static_cast<size_t>(segs * steps_ + 1));
    samples_.reserve(table_.capacity());
    Vec3 prev = CurvePoint(0, 0);
    table_.push_back(0);
    samples_.push_back(prev);
    for (int s = 0; s < segs; ++s) {
        for (int k = 1; k <= steps_; ++k) {
            Vec3 p = CurvePoint(s, static_cast<float>(k) / static_cast<float>(steps_));
            length_ += glm::length(p - prev);
            table_.push_back(length_);
            samples_.push_back(p);
            prev = p;
        }
    }
}

float Spline::Wrap(float percent) const {
    // Only NaN differs from itself; it is answered with the start.
    if (!(percent == percent)) return 0.f;
    if (!closed_) return math::Clamp01(percent);
    float w = percent - std::floor(percent);
    // On a closed curve 1.25 becomes 0.25 and -0.25 becomes 0.75, but a positive whole number
    // stays at the end, 1, instead of jumping to 0.
    return (w == 0.f && percent > 0.f) ? 1.f : w;
}

void Spline::Locate(float distance, int& segment, float& t) const {
    int segs = segmentCount();
    distance = math::Clamp(distance, 0.f, length_);
    // The first entry is 0 and the distance is not negative, so the first larger entry has index 1
    // or more and `j - 1` is valid. Only the full length finds none.
    auto it = std::upper_bound(table_.begin(), table_.end(), distance);
    size_t j = static_cast<size_t>(it - table_.begin());
    float g;  // lookup steps from the start
    if (j >= table_.size()) {
        g = static_cast<float>(table_.size() - 1);
    } else {
        float a = table_[j - 1], b = table_[j];
        float frac = b > a ? (distance - a) / (b - a) : 0.f;
        g = static_cast<float>(j - 1) + frac;
    }
    float param = g / static_cast<float>(steps_);
    // With 24 steps, g = 30 gives 1.25: segment 1, t = 0.25. At the very end of 3 segments the
    // parameter is 3, which the limit turns into segment 2, t = 1.
    segment = std::min(static_cast<int>(param), segs - 1);
    t = math::Clamp01(param - static_cast<float>(segment));
}

float Spline::PercentToDistance(float percent) const {
    return Wrap(percent) * length_;
}

float Spline::DistanceToPercent(float distance) const {
    if (length_ <= 0) return 0.f;
    return Wrap(distance / length_);
}

SplineSample Spline::Evaluate(float percent) const {
    SplineSample out;
    out.percent = Wrap(percent);
    if (segmentCount() == 0 || length_ <= 0) {
        if (!points_.empty()) out.position = points_[0];
        out.right = glm::cross(out.up, out.forward);
        return out;
    }
    int seg;
    float t;
    Locate(out.percent * length_, seg, t);
    out.position = CurvePoint(seg, t);

    // Tangent from a small step along the curve parameter, taken inward at the ends.
    const float h = 1e-3f;
    // At t = 0 this spans 0 to 0.001 and at t = 1 it spans 0.999 to 1, so both samples stay inside
    // the segment.
    float ta = std::max(0.f, t - h), tb = std::min(1.f, t + h);
    Vec3 tangent = CurvePoint(seg, tb) - CurvePoint(seg, ta);
    // Too short a difference cannot be normalized reliably, so the segment's chord stands in, then
    // a fixed direction if its ends coincide too.
    if (glm::dot(tangent, tangent) < 1e-12f) {
        tangent = ControlPoint(seg + 1) - ControlPoint(seg);
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = math::kForward;
    }
    out.forward = glm::normalize(tangent);

    Vec3 right = glm::cross(upHint_, out.forward);
    // An up hint parallel to the tangent gives no sideways direction. World up replaces it unless
    // the tangent is itself nearly vertical.
    if (glm::dot(right, right) < 1e-10f)
        right = glm::cross(std::fabs(out.forward.y) < 0.99f ? math::kUp : math::kForward, out.forward);
    out.right = glm::normalize(right);
    out.up = glm::normalize(glm::cross(out.forward, out.right));
    return out;
}

// Measures against the straight chords between samples, so precision grows with SetResolution.
// Between table entries 2 and 3, u = 0.5 gives 2.5 along; on a length of 10 that is 0.25. Equal
// distances keep the earlier chord.
float Spline::Project(const Vec3& point) const {
    if (samples_.size() < 2 || length_ <= 0) return 0.f;
    float bestDist = std::numeric_limits<float>::max();
    float bestAlong = 0;
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        Vec3 a = samples_[i], ab = samples_[i + 1] - a;
        float len2 = glm::dot(ab, ab);
        float u = len2 > 0 ? math::Clamp01(glm::dot(point - a, ab) / len2) : 0.f;
        Vec3 q = a + ab * u;
        float d = glm::dot(point - q, point - q);
        if (d < bestDist) {
            bestDist = d;
            bestAlong = table_[i] + (table_[i + 1] - table_[i]) * u;
        }
    }
    return math::Clamp01(bestAlong / length_);
}

float Spline::Travel(float fromPercent, float distance) const {
    if (length_ <= 0) return Wrap(fromPercent);
    float d = PercentToDistance(fromPercent) + distance;
    if (closed_) {
        d = std::fmod(d, length_);
        // fmod keeps the sign of the dividend. On a length of 10, going back 5 from 0.2 gives -3,
        // then 7, so 0.7.
        if (d < 0) d += length_;
        return d / length_;
    }
    return math::Clamp01(d / length_);
}

}  // namespace suds
