// The bounded frame time summary: its median agrees with the exact one over runs of any shape.
#include "app/FrameTimeSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace suds::app {
namespace {

// Takes the vector by value because nth_element reorders it. For an even count it gives the upper
// of the two middle values: {1, 100} has index 2 / 2 = 1, so 100. The vector must not be empty.
float ExactMedian(std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

TEST(FrameTimeSummary, MedianWithinAQuarterPercentOfTheExactOne) {
    const std::vector<std::pair<const char*, std::vector<float>>> runs = {
        {"one frame", {16.6f}},
        {"two frames", {1.f, 100.f}},
        {"steady with stalls", {16.6f, 16.7f, 16.5f, 250.f, 16.6f, 16.8f, 900.f}},
        {"sub-millisecond", {0.02f, 0.03f, 0.025f, 0.021f, 0.5f}},
        {"slow", {4000.f, 5000.f, 6000.f}},
    };
    for (const auto& [what, times] : runs) {
        FrameTimeSummary s;
        for (float t : times) s.Add(t);
        EXPECT_EQ(s.count(), times.size()) << what;
        const float exact = ExactMedian(times);
        // The tolerance is relative, so it grows with the times: about 0.04 ms at 16.6 ms, 12.5 ms
        // at 5000 ms.
        EXPECT_NEAR(s.MedianMs(), exact, exact * 0.0025f) << what;
    }
}

TEST(FrameTimeSummary, OutOfRangeTimesCountWithoutHarm) {
    FrameTimeSummary s;
    // With nothing added the median is 0, not NaN.
    EXPECT_EQ(s.MedianMs(), 0.f);
    for (float t :
         {0.f, -3.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f})
        s.Add(t);
    EXPECT_EQ(s.count(), 5u);
    EXPECT_TRUE(std::isfinite(s.MedianMs()));
    EXPECT_LT(s.MedianMs(), 0.0011f);  // three of five are at the bottom
}

TEST(FrameTimeSummary, AMillionFramesGiveTheMiddleOfTheirSpread) {
    FrameTimeSummary s;
    // A million is 11 * 90909 + 1, so the eleven values come up equally often but for one extra
    // 10, and the middle stays at 15.
    for (int i = 0; i < 1'000'000; ++i) s.Add(static_cast<float>(10 + i % 11));  // 10..20 ms, evenly
    EXPECT_EQ(s.count(), 1'000'000u);
    EXPECT_NEAR(s.MedianMs(), 15.f, 15.f * 0.0025f);
}

}  // namespace
}  // namespace suds::app
