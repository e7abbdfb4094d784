// The registry of static state resets.
#include "engine/StaticReset.h"

#include <algorithm>
#include <vector>

namespace suds {

// Lists the live StaticReset objects so that RunAll can call their callbacks in registration
// order. The list is created on first use, so static constructors in other files can register at
// any time.
static std::vector<StaticReset*>& Registry() {
    static std::vector<StaticReset*> all;
    return all;
}

StaticReset::StaticReset(std::function<void()> reset) : reset_(std::move(reset)) {
    Registry().push_back(this);
}
StaticReset::~StaticReset() {
    std::erase(Registry(), this);
}

void StaticReset::RunAll() {
    for (StaticReset* r : Registry())
        if (r->reset_) r->reset_();
}

}  // namespace suds
