// Easing curves: fixed ends, clamping and the shape of each curve at its mid-point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace suds;

namespace {

// Samples Evaluate() for the easing curves in three ways: fixed ends and clamping for each curve
// in turn, known values at a few inner points, and a sweep that looks for overshoot. Times outside
// 0..1 give the nearest end value, and NaN gives the start.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsOutsideTime) {
    // The bound assumes that the enum runs without gaps from 0 to InOutBounce. A curve added after
    // that one is not covered until the bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(e, 3.f), 1.f);
        // NaN fails ordered comparisons, so a bare t <= 0 test would let it through into the
        // curve.
        EXPECT_EQ(Evaluate(e, std::nanf("")), 0.f);
    }
}

TEST(EaseTest, MidPointsAndQuarterPoints) {
    struct Case {
        Ease ease;
        float t;
        float want;
    };
    // InOutQuad shows both halves: 2 * 0.25 * 0.25 = 0.125 on the way in, and 1 - 2 * 0.25 * 0.25
    // = 0.875 on the way out.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},       {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.25f, 0.472656f}, {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 1e-5f);
    }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRangeOnTheirSide) {
    float minIn = 1, maxOut = 0;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        minIn = std::min(minIn, Evaluate(Ease::InBack, t));
        maxOut = std::max(maxOut, Evaluate(Ease::OutElastic, t));
        EXPECT_LE(Evaluate(Ease::OutBounce, t), 1.f);
        EXPECT_GE(Evaluate(Ease::OutBounce, t), 0.f);
    }
    // The InBack midpoint of about -0.0877 would not pass this, so the sweep has to find the
    // deeper dip elsewhere.
    EXPECT_LT(minIn, -0.09f);
    EXPECT_GT(maxOut, 1.3f);
}

}  // namespace
