// Easing curves.
#include "engine/tween/Ease.h"

#include <cmath>

namespace suds {

namespace {

// Maps time progress to value progress with one formula per curve. Evaluate settles both ends and
// NaN first, then picks the curve. Many out curves are the in curve turned around, 1 - in(1 - t),
// while bounce and elastic are written as out curves and turned the other way; InOut joins two
// half-size copies for most in-out curves.
constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// InOut halves the curve, so a larger factor is needed to keep the dip at about 0.1.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // `n` is `d` squared, so the first arc reaches exactly 1 at t = 1 / d.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres the second arc on its lowest point, 0.75; half a unit of 1 / d to either side it
        // is back at 1, so the arcs join.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The formula misses the ends slightly, giving about 1.0005 at t = 1, so they are returned as
    // they are.
    if (t <= 0 || t >= 1) return t;
    return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// An ease-in curve mirrored into the matching in-out curve.
template <class F>
float InOut(F in, float t) {
    // With a square curve, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InExpo(float t) {
    // The power is still about 0.001 at 0, hence the separate case.
    return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10);
}
float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float InBack(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}
float InElastic(float t) {
    return 1 - OutElastic(1 - t);
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN reads as the start
    if (t >= 1) return 1;
    // Binds the exponent, because InOut needs a function of one argument.
    auto pow = [](int n) { return [n](float x) { return InPow(x, n); }; };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return InOut(pow(2), t);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return 1 - InPow(1 - t, 3);
        case Ease::InOutCubic:
            return InOut(pow(3), t);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return 1 - InPow(1 - t, 4);
        case Ease::InOutQuart:
            return InOut(pow(4), t);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return 1 - InPow(1 - t, 5);
        case Ease::InOutQuint:
            return InOut(pow(5), t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return 1 - InExpo(1 - t);
        case Ease::InOutExpo:
            return InOut(InExpo, t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return 1 - InCirc(1 - t);
        case Ease::InOutCirc:
            return InOut(InCirc, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return 1 - InBack(1 - t);
        case Ease::InOutBack:
            // InBack is not reused here because it is fixed to the smaller `kBack`.
            return InOut([](float x) { return x * x * ((kBackInOut + 1) * x - kBackInOut); }, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
    }
    return t;
}

}  // namespace suds
