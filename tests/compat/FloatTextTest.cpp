// The web build's number text against this machine's complete <charconv>: the same text for every
// float and double format the game writes, and the same value read back, so prices, labels and
// replays come out alike in the browser.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compat/FloatText.h"

namespace {

using suds::compat::FromChars;
using suds::compat::ToChars;

// Every finite value whose bits a uniform draw gives (all exponents alike), the powers of two
// (where the gap below a number is half the gap above), their neighbours, and the specials.
template <class F, class Bits>
std::vector<F> Sample(int randomCount) {
    std::vector<F> values;
    std::mt19937_64 rng(20261223);
    // A draw whose exponent bits are all ones is an infinity or a NaN and is dropped, about 1 in
    // 256 for float and 1 in 2048 for double, so slightly fewer than randomCount values are kept.
    for (int i = 0; i < randomCount; ++i) {
        // bit_cast needs Bits to be exactly as wide as F. For float the cast first keeps the low
        // 32 bits of the 64-bit draw.
        F v = std::bit_cast<F>(static_cast<Bits>(rng()));
        if (std::isfinite(v)) values.push_back(v);
    }
    // The loop starts at the smallest denormal: for float -125 - 24 = -149, for double -1021 - 53
    // = -1074. It ends at the largest finite power, 2^127 or 2^1023.
    for (int e = std::numeric_limits<F>::min_exponent - std::numeric_limits<F>::digits;
         e <= std::numeric_limits<F>::max_exponent - 1; ++e) {
        const F p = std::ldexp(F(1), e);
        for (F v : {p, std::nextafter(p, F(0)), std::nextafter(p, std::numeric_limits<F>::infinity())})
            values.push_back(v);
    }
    for (F v : {F(0), F(-0.0), F(0.1), F(0.3), F(1) / 3, F(100), F(1e7), F(123456789), F(1e23), F(9.5),
                std::numeric_limits<F>::max(), std::numeric_limits<F>::lowest(),
                std::numeric_limits<F>::min(), std::numeric_limits<F>::denorm_min(),
                std::numeric_limits<F>::infinity(), -std::numeric_limits<F>::infinity()})
        values.push_back(v);
    // The count is taken before the loop because the loop appends to the same vector; testing
    // against values.size() would never end. The negations double the sample.
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) values.push_back(-values[i]);
    return values;
}

// A failed conversion becomes a text of its own, so two results that fail with the same code
// compare equal. The characters end at r.ptr, since to_chars writes no terminator.
std::string Text(std::to_chars_result r, char* buf) {
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "error " + std::to_string(static_cast<int>(r.ec));
}

template <class F, class Bits>
void ExpectSameAsLibrary(int randomCount) {
    int faults = 0;
    // The longest texts are fixed forms of tiny doubles: -5e-324 takes a sign, "0." and 324
    // decimals, 327 characters in all.
    char a[512], b[512];
    for (F v : Sample<F, Bits>(randomCount)) {
        struct Form {
            const char* name;
            std::to_chars_result mine, theirs;
        };
        const Form forms[] = {
            {"plain", ToChars(a, a + sizeof a, v), std::to_chars(b, b + sizeof b, v)},
            {"fixed", ToChars(a, a + sizeof a, v, std::chars_format::fixed),
             std::to_chars(b, b + sizeof b, v, std::chars_format::fixed)},
            {"scientific", ToChars(a, a + sizeof a, v, std::chars_format::scientific),
             std::to_chars(b, b + sizeof b, v, std::chars_format::scientific)},
            {"scientific 6", ToChars(a, a + sizeof a, v, std::chars_format::scientific, 6),
             std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 6)},
        };
        for (const Form& f : forms) {
            const std::string mine = Text(f.mine, a), theirs = Text(f.theirs, b);
            // The counter goes up on each mismatch, but only the first 20 print a message, so a
            // broad failure doesn't flood the log. Both checks in this loop share it.
            if (mine != theirs && faults++ < 20)
                ADD_FAILURE() << f.name << " of " << theirs << " (bits " << std::bit_cast<Bits>(v)
                              << "): " << mine;
            // What one form wrote reads back the same, to the same bits and end.
            F back1 = 0, back2 = 0;
            const auto r1 = FromChars(b, b + theirs.size(), back1);
            const auto r2 = std::from_chars(b, b + theirs.size(), back2);
            // Comparing bits rather than values tells 0 from -0, which == would call equal.
            if ((r1.ec != r2.ec || r1.ptr != r2.ptr ||
                 std::bit_cast<Bits>(back1) != std::bit_cast<Bits>(back2)) &&
                faults++ < 20)
                ADD_FAILURE() << "reading " << theirs << ": " << back1 << " against " << back2;
        }
    }
    EXPECT_EQ(faults, 0);
}

// Float has 277 exponents from -149 to 127, which adds 831 values to the random ones before the
// negations.
TEST(FloatText, FloatTextEqualsTheLibrarysOnARandomSampleAndThePowersOfTwo) {
    ExpectSameAsLibrary<float, uint32_t>(30000);
}

// Double has 2098 exponents from -1074 to 1023, so the powers and their neighbours alone are 6294
// values; fewer random draws are taken.
TEST(FloatText, DoubleTextEqualsTheLibrarysOnARandomSampleAndThePowersOfTwo) {
    ExpectSameAsLibrary<double, uint64_t>(15000);
}

TEST(FloatText, ReadingStopsAndFailsWhereTheLibraryDoes) {
    // The range cases split the two types: 1e50 and 3.4028236e38 overflow a float but fit a
    // double, while 1e400 overflows both.
    const char* texts[] = {
        "",          "-",        "+1",       " 1",   "1.",           ".5",           "-.5",
        ".",         "1e",       "1e+",      "1e5x", "1.5e-3",       "0x1p3",        "inf",
        "-Infinity", "nan",      "nan(123)", "infx", "1e-50",        "1e50",         "1e400",
        "-1e-400",   "00012.50", "1,5",      "e5",   "3.4028235e38", "3.4028236e38", "1E3"};
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        // On failure from_chars leaves its output alone, so a starting value of 7 shows whether
        // FromChars does the same.
        float mineF = 7, theirsF = 7;
        auto m = FromChars(t, end, mineF);
        auto l = std::from_chars(t, end, theirsF);
        EXPECT_EQ(m.ec, l.ec) << "float '" << t << "'";
        EXPECT_EQ(m.ptr - t, l.ptr - t) << "float '" << t << "'";
        // A NaN's sign and payload bits may differ between implementations, so for NaN the error
        // code and the end position are the whole check.
        if (!std::isnan(theirsF)) {
            EXPECT_EQ(std::bit_cast<uint32_t>(mineF), std::bit_cast<uint32_t>(theirsF)) << t;
        }
        double mineD = 7, theirsD = 7;
        auto md = FromChars(t, end, mineD);
        auto ld = std::from_chars(t, end, theirsD);
        EXPECT_EQ(md.ec, ld.ec) << "double '" << t << "'";
        EXPECT_EQ(md.ptr - t, ld.ptr - t) << "double '" << t << "'";
        if (!std::isnan(theirsD)) {
            EXPECT_EQ(std::bit_cast<uint64_t>(mineD), std::bit_cast<uint64_t>(theirsD)) << t;
        }
    }
}

TEST(FloatText, ATooSmallBufferIsRefused) {
    // Four characters hold "1.5" but not the six digits of 123456.
    char buf[4];
    EXPECT_EQ(ToChars(buf, buf + sizeof buf, 123456.f).ec, std::errc::value_too_large);
    EXPECT_EQ(ToChars(buf, buf + sizeof buf, 1.5f).ec, std::errc());
}

}  // namespace
