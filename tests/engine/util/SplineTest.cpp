// Spline: passes through its points, walks evenly by arc length, projects points back to their percent.
#include <gtest/gtest.h>

#include "engine/util/Spline.h"
#include "engine/util/SplinePath.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Uneven spacing and a bend: a naive per-segment parameter would walk at very different speeds here.
Spline Track() {
    return Spline({{0, 0, 0}, {0, 0, 2}, {3, 0, 12}, {3, 0, 30}});
}

TEST(SplineTest, PassesThroughItsEndsAndPoints) {
    Spline s = Track();
    EXPECT_TRUE(math::Approximately(s.EvaluatePosition(0), Vec3{0, 0, 0}));
    EXPECT_TRUE(math::Approximately(s.EvaluatePosition(1), Vec3{3, 0, 30}));
    // The percent of an inner point depends on arc length, so Project finds it first and the curve
    // is then evaluated there.
    EXPECT_NEAR(glm::length(s.EvaluatePosition(s.Project({0, 0, 2})) - Vec3{0, 0, 2}), 0, 1e-3f);
    Spline line({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(line.Length(), 10.f, 1e-4f);
}

TEST(SplineTest, EvenPercentStepsGiveEvenDistances) {
    Spline s = Track();
    const int n = 50;
    float expected = s.Length() / n;
    Vec3 prev = s.EvaluatePosition(0);
    for (int i = 1; i <= n; ++i) {
        Vec3 p = s.EvaluatePosition(static_cast<float>(i) / n);
        // This measures the straight chord, which is a little shorter than the arc in the bend;
        // the 2 % tolerance leaves room for that.
        EXPECT_NEAR(glm::length(p - prev), expected, expected * 0.02f) << "step " << i;
        prev = p;
    }
}

TEST(SplineTest, FrameIsOrthonormalAndFollowsTheCurve) {
    Spline s = Track();
    for (float p : {0.f, 0.3f, 0.7f, 1.f}) {
        SplineSample x = s.Evaluate(p);
        EXPECT_NEAR(glm::length(x.forward), 1, 1e-4f);
        EXPECT_NEAR(glm::dot(x.forward, x.up), 0, 1e-4f);
        // The track lies flat in y = 0, so up has to stay close to the world's up.
        EXPECT_GT(x.up.y, 0.9f);
        EXPECT_GT(x.forward.z, 0.f) << "the track runs towards +z";
        EXPECT_TRUE(math::Approximately(x.rotation() * math::kForward, x.forward));
    }
    EXPECT_GT(glm::dot(s.Evaluate(0).forward, math::kForward), 0.9999f) << "an open end leaves straight";
}

TEST(SplineTest, ProjectAndTravelRoundTrip) {
    Spline s = Track();
    for (float p : {0.f, 0.1f, 0.45f, 0.9f, 1.f}) {
        // Half a unit to the side must not change the percent found, at the open ends as well as
        // between them.
        Vec3 side = s.Evaluate(p).right * 0.5f;
        EXPECT_NEAR(s.Project(s.EvaluatePosition(p) + side), p, 0.01f) << p;
    }
    // Travel takes a distance and gives a percent: 0.5 plus a quarter of the length is 0.75.
    EXPECT_NEAR(s.Travel(0.5f, s.Length() * 0.25f), 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(s.Travel(0.9f, s.Length()), 1.f) << "clamped at the end";
    // A negative distance walks backwards and stops at 0.
    EXPECT_FLOAT_EQ(s.Travel(0.1f, -s.Length()), 0.f);

    Spline ring({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    // 0.9 + 0.2 = 1.1, which comes round to 0.1 instead of stopping at 1.
    EXPECT_NEAR(ring.Travel(0.9f, ring.Length() * 0.2f), 0.1f, 1e-4f) << "a closed curve wraps";
}

TEST(SplineTest, TooFewPointsGiveAnEmptyCurveNotACrash) {
    Spline s;
    EXPECT_FLOAT_EQ(s.Length(), 0.f);
    EXPECT_TRUE(math::Approximately(s.EvaluatePosition(0.5f), Vec3{0, 0, 0}));
    Spline one({{1, 2, 3}});
    // With a single point each percent gives that point, and projecting onto it gives 0.
    EXPECT_TRUE(math::Approximately(one.EvaluatePosition(0.7f), Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(one.Project({5, 5, 5}), 0.f);
    // Equal points give no direction to normalize; forward must still have length 1 and not turn
    // into NaN.
    Spline dup({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    EXPECT_NEAR(glm::length(dup.Evaluate(0.5f).forward), 1.f, 1e-4f);
}

class SplinePathTest : public test::SceneFixture {};

TEST_F(SplinePathTest, WorldCurveFollowsTheObject) {
    auto* path = GameObject::Create("Track")->AddComponent<SplinePath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(path->Length(), 10.f, 1e-4f);
    path->transform()->SetPosition({5, 0, 0});
    path->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path->Length(), 20.f, 1e-3f);
    // The local end at z = 10 is doubled by the scale to 20, then moved by 5 along x.
    EXPECT_TRUE(math::Approximately(path->Evaluate(1).position, Vec3{5, 0, 20}));
    path->SetPoints({{0, 0, 0}});
    EXPECT_TRUE(Logged("needs at least two points"));
}

}  // namespace
