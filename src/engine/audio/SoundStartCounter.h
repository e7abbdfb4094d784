// SoundStartCounter: how many times each named clip has started, for run summaries and tests.
#pragma once

#include <map>
#include <string>

namespace suds {

class SoundStartCounter {
public:
    void Count(const std::string& clipName) { ++starts_[clipName]; }
    // Starts of that clip since the engine began (or since Clear); 0 for a name never played.
    int Starts(const std::string& clipName) const;
    const std::map<std::string, int>& all() const { return starts_; }
    int total() const;
    void Clear() { starts_.clear(); }

private:
    std::map<std::string, int> starts_;
};

}  // namespace suds
