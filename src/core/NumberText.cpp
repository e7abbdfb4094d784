// NumberText: shortest round-trip decimal text of a number, through std::to_chars.
#include "core/NumberText.h"

#include <charconv>
#include <cmath>

namespace suds {

namespace {
template <class F>
std::string Shortest(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";  // negative zero reads as plain zero on screen
    // Fixed notation keeps large money totals free of exponents; 400 bytes hold any double.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}
}  // namespace

std::string NumberText::Format(float value) {
    return Shortest(value);
}
std::string NumberText::Format(double value) {
    return Shortest(value);
}
std::string NumberText::Format(int value) {
    return std::to_string(value);
}

}  // namespace suds
