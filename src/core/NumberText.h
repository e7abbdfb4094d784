// NumberText: the one way the game turns a float into text (shortest text that reads back the same).
#pragma once

#include <string>

namespace suds {

class NumberText {
public:
    // 12 -> "12", 12.5 -> "12.5", 0.1f -> "0.1"; a point as decimal separator, no grouping and no
    // exponent, so every label and log line reads the same on every machine.
    static std::string Format(float value);
    static std::string Format(double value);
    static std::string Format(int value);
};

}  // namespace suds
