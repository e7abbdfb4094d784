// Static game state (a remembered value in a static field) that every fresh engine puts back.
#pragma once

#include <functional>

namespace suds {

// Declare next to the static field it resets:
//   static inline float value = 0;
//   static inline StaticReset valueReset{[] { value = 0; }};
// A new Engine runs every registered reset, so no state leaks from one run (or test) to the next.
class StaticReset {
public:
    explicit StaticReset(std::function<void()> reset);
    ~StaticReset();
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    static void RunAll();

private:
    std::function<void()> reset_;
};

}  // namespace suds
