// FrameTimeSummary: the median of any number of frame times in a fixed amount of memory.
#pragma once

#include <array>
#include <cstdint>

namespace suds::app {

// Frame times go into buckets half a percent wide from 1 microsecond to 100 seconds, so a run of
// any length keeps the same few kilobytes and the median is within 0.25% of the exact one. Times
// below or above that range count in the first or last bucket.
class FrameTimeSummary {
public:
    void Add(float milliseconds);
    uint64_t count() const { return count_; }
    // 0 before the first frame.
    float MedianMs() const;

private:
    static constexpr int kBuckets = 3700;  // ln(1e8) / ln(1.005), rounded up
    std::array<uint64_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
};

}  // namespace suds::app
