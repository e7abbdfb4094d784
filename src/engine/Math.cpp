// Vector and rotation helpers.
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace suds {

// Supplies stateless helpers for blending colours, building and comparing rotations, and stepping
// or wrapping numbers. Angles come in and go out in degrees and become radians only around the GLM
// calls. Larger helpers lean on smaller ones: RotateTowards divides by what Angle measures, and
// LerpAngle goes through DeltaAngle and Repeat. The colour blend here leaves t unclamped and so
// can extrapolate, whereas the Lerp functions in math hold t to [0, 1].
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

// (0.00001)² in single precision: the bound game code compares squared distances with.
constexpr float kEqualSqr = 0.00001f * 0.00001f;

bool Approximately(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < kEqualSqr;
}

bool Approximately(const Vec2& a, const Vec2& b) {
    Vec2 d = a - b;
    return glm::dot(d, d) < kEqualSqr;
}

bool Approximately(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. For unit quaternions the bound
    // accepts turns up to about 0.16 degrees apart.
    return std::fabs(glm::dot(a, b)) > 1.f - 1e-6f;
}

Quat Euler(const Vec3& d) {
    // An axis at 0 contributes the identity exactly, so most turns (about one axis) cost one sincos.
    Quat q(1, 0, 0, 0);
    if (d.y != 0) q = glm::angleAxis(d.y * kDeg2Rad, kUp);
    if (d.x != 0) q = q * glm::angleAxis(d.x * kDeg2Rad, kRight);
    if (d.z != 0) q = q * glm::angleAxis(d.z * kDeg2Rad, kForward);
    return glm::normalize(q);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative such as -0.00001 rounds to 360 once 360 is added, so values this near the
    // top become 0 to keep the result below 360.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}

Vec3 ToEuler(const Quat& q) {
    glm::mat4 m = glm::mat4_cast(glm::normalize(q));
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(m, y, x, z);
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // forward parallel to up: pick any perpendicular right
        r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

float Angle(const Quat& a, const Quat& b) {
    // Rounding can push the dot product above 1, where acos gives NaN.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Keeps the division below away from zero. At 90 degrees apart with a limit of 30, slerp gets
    // 1/3.
    if (angle < 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDelta) {
    Vec3 d = to - from;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return to;
    return from + d / dist * maxDelta;
}

float MoveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    // floor rounds down, so negatives wrap upward: -30 with length 360 gives 330.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. The result lies in (-180,
    // 180].
    float d = Repeat(b - a, 360.f);
    return d > 180.f ? d - 360.f : d;
}

float LerpAngle(float a, float b, float t) {
    // The sum is not wrapped: halfway from 350 to 10 gives 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

Vec3 Normalized(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0);
}

}  // namespace math
}  // namespace suds
