// Fuzz target: number text, for any bits of a float, a double or an int.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "core/NumberText.h"
#include "core/WombixExtensions.h"

namespace {

// Plain decimal: digits, at most one point, a leading minus; no exponent, no grouping.
bool PlainDecimal(const std::string& s) {
    if (s.empty()) return false;
    size_t points = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A minus passes only at index 0, so "1-2" fails the digit test below.
        const char c = s[i];
        if (c == '-' && i == 0) continue;
        if (c == '.') {
            ++points;
            continue;
        }
        if (c < '0' || c > '9') return false;
    }
    return points <= 1;
}

// NaN and the infinities return early: their texts have letters that PlainDecimal refuses, and NaN
// never equals itself, so the final comparison would fail.
template <class F>
void CheckReadsBack(F value) {
    const std::string text = suds::NumberText::Format(value);
    if (std::isnan(value)) {
        suds::fuzz::Require(text == "NaN", "NaN text", text);
        return;
    }
    if (std::isinf(value)) {
        suds::fuzz::Require(text == (value < 0 ? "-Infinity" : "Infinity"), "infinity text", text);
        return;
    }
    // from_chars also accepts exponents such as "1e5", so only this check catches them.
    suds::fuzz::Require(PlainDecimal(text), "plain decimal", text);
    F back{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    // from_chars stops without error at the first character that doesn't fit: "1.5x" gives 1.5, so
    // the end must be compared too.
    suds::fuzz::Require(ec == std::errc() && end == text.data() + text.size(), "text parses", text);
    // Zero and minus zero compare equal here, so a lost sign on zero passes.
    suds::fuzz::Require(back == value, "text reads back to the same number", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    if (size >= 4) {
        uint32_t bits = 0;
        // Copying avoids an unaligned read, as data may start at any address.
        std::memcpy(&bits, data, 4);
        const float f = std::bit_cast<float>(bits);
        CheckReadsBack(f);
        const std::string money = suds::WombixExtensions::WX_ConvertNumberToString(f);
        suds::fuzz::Require(!money.empty() && suds::fuzz::OnePrintableLine(money), "money text", money);
        int i = 0;
        std::memcpy(&i, data, 4);
        const std::string whole = suds::NumberText::Format(i);
        suds::fuzz::Require(whole == std::to_string(i), "int text", whole);
    }
    // Longer inputs run both blocks, with the first four bytes used again here.
    if (size >= 8) {
        uint64_t bits = 0;
        std::memcpy(&bits, data, 8);
        CheckReadsBack(std::bit_cast<double>(bits));
    }
    return 0;
}
