// Log-spaced frame time buckets.
#include "app/FrameTimeSummary.h"

#include <algorithm>
#include <cmath>

namespace suds::app {

namespace {

constexpr double kLowestMs = 0.001;
constexpr double kGrowth = 1.005;

}  // namespace

void FrameTimeSummary::Add(float milliseconds) {
    // NaN and anything at or below the lowest time land in the first bucket.
    const double ms = std::isnan(milliseconds) ? 0.0 : static_cast<double>(milliseconds);
    const double steps = ms > kLowestMs ? std::log(ms / kLowestMs) / std::log(kGrowth) : 0.0;
    const int bucket = static_cast<int>(std::min(steps, static_cast<double>(kBuckets - 1)));
    ++buckets_[static_cast<size_t>(bucket)];
    ++count_;
}

float FrameTimeSummary::MedianMs() const {
    if (count_ == 0) return 0;
    // The lower median, as nth_element at size / 2 of a sorted copy would pick.
    const uint64_t rank = count_ / 2;
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[static_cast<size_t>(b)];
        // The bucket's middle, on the log scale.
        if (seen > rank) return static_cast<float>(kLowestMs * std::pow(kGrowth, b + 0.5));
    }
    return 0;
}

}  // namespace suds::app
