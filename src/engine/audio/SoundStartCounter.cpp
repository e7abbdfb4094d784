// SoundStartCounter: lookups over the per-name counts.
#include "engine/audio/SoundStartCounter.h"

namespace suds {

int SoundStartCounter::Starts(const std::string& clipName) const {
    auto it = starts_.find(clipName);
    return it == starts_.end() ? 0 : it->second;
}

int SoundStartCounter::total() const {
    int sum = 0;
    for (const auto& [name, n] : starts_) sum += n;
    return sum;
}

}  // namespace suds
