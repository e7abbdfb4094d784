// Floating-point number text for standard libraries without it: to_chars in the shortest form that
// reads back to the same bits (or with a precision) and from_chars, with the results of a complete
// <charconv>. The web build reaches these through compat/std/charconv; native builds test them
// against their own library.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace suds::compat {

namespace detail {

template <class F>
F ReadBack(const char* text) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The shortest decimal digits (no point, no trailing zeros) and the exponent of the first digit that
// read back as exactly `v`, which is finite and positive.
template <class F>
void ShortestDigits(F v, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;
    char buf[64];
    for (int p = 1; p <= kMaxDigits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        const char* e = std::strchr(buf, 'e');
        std::string d;
        for (const char* c = buf; c != e; ++c)
            if (*c != '.') d += *c;
        const int exp = std::atoi(e + 1);
        // The nearest p-digit number first; next to a power of two the gap below is half the gap
        // above, so a neighbour one unit up or down in the last digit may read back where it does not.
        auto readsBack = [&](const std::string& candidate, int candidateExp) {
            std::snprintf(buf, sizeof buf, "%c.%se%d", candidate[0], candidate.c_str() + 1, candidateExp);
            return ReadBack<F>(buf) == v;
        };
        auto step = [](std::string d, int exp, int by, int& outExp) {
            // Adds `by` (+1 or -1) in the last place of the digit string `d`.
            int i = static_cast<int>(d.size()) - 1;
            if (by > 0) {
                while (i >= 0 && d[i] == '9') d[i--] = '0';
                if (i < 0) {
                    d.insert(d.begin(), '1');
                    d.pop_back();
                    ++exp;
                } else {
                    ++d[i];
                }
            } else {
                while (i >= 0 && d[i] == '0') d[i--] = '9';
                if (i < 0) return std::string();
                --d[i];
                if (d[0] == '0') {
                    if (d.size() == 1) return std::string();
                    d.erase(d.begin());
                    d.push_back('9');
                    --exp;
                }
            }
            outExp = exp;
            return d;
        };
        std::string found;
        int foundExp = 0;
        if (readsBack(d, exp)) {
            found = d;
            foundExp = exp;
        } else {
            long double best = 0;
            for (int by : {-1, 1}) {
                int nExp = 0;
                std::string n = step(d, exp, by, nExp);
                if (n.empty() || !readsBack(n, nExp)) continue;
                std::snprintf(buf, sizeof buf, "%c.%se%d", n[0], n.c_str() + 1, nExp);
                const long double distance =
                    std::fabs(std::strtold(buf, nullptr) - static_cast<long double>(v));
                if (found.empty() || distance < best) {
                    found = n;
                    foundExp = nExp;
                    best = distance;
                }
            }
        }
        if (!found.empty()) {
            while (found.size() > 1 && found.back() == '0') found.pop_back();
            digits = found;
            exponent = foundExp;
            return;
        }
    }
    // max_digits10 digits always read back; not reached.
    std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, static_cast<double>(v));
    digits.assign(1, buf[0]);
    digits.append(buf + 2, static_cast<size_t>(kMaxDigits - 1));
    exponent = std::atoi(std::strchr(buf, 'e') + 1);
}

inline std::string Scientific(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + e;
}

// Fixed notation of the shortest digits. A number whose shortest digits end at or above the
// units is an integer and is written exactly, as printf's %.0f would.
template <class F>
std::string Fixed(F v, const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return buf;
    }
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// "-", "inf", "nan" and zero, which every format writes alike; true when `text` is complete.
template <class F>
bool Special(F value, std::string& text) {
    text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return text += "nan", true;
    if (std::isinf(value)) return text += "inf", true;
    return false;
}

}  // namespace detail

// Shortest text that reads back to `value`: fixed or scientific, whichever is shorter (fixed on a tie),
// or the one `fmt` names.
template <class F>
std::to_chars_result ToChars(char* first, char* last, F value, std::chars_format fmt = std::chars_format{}) {
    std::string text;
    if (detail::Special(value, text)) return detail::Put(first, last, text);
    const F magnitude = std::fabs(value);
    if (magnitude == 0) {
        text += fmt == std::chars_format::scientific ? "0e+00" : "0";
        return detail::Put(first, last, text);
    }
    std::string digits;
    int exponent = 0;
    detail::ShortestDigits(magnitude, digits, exponent);
    const std::string sci = detail::Scientific(digits, exponent);
    if (fmt == std::chars_format::scientific) return detail::Put(first, last, text + sci);
    const std::string fixed = detail::Fixed(magnitude, digits, exponent);
    if (fmt == std::chars_format::fixed || fmt == std::chars_format::hex)
        return detail::Put(first, last, text + fixed);
    // Plain and general: the shorter of the two.
    return detail::Put(first, last, text + (fixed.size() <= sci.size() ? fixed : sci));
}

// With a precision: printf's %.Nf, %.Ne and %.Ng, which round exactly.
template <class F>
std::to_chars_result ToChars(char* first, char* last, F value, std::chars_format fmt, int precision) {
    if (precision < 0) precision = 6;
    std::string text;
    if (detail::Special(value, text)) return detail::Put(first, last, text);
    const char* pattern = fmt == std::chars_format::fixed        ? "%.*f"
                          : fmt == std::chars_format::scientific ? "%.*e"
                                                                 : "%.*g";
    const int size = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, precision, static_cast<double>(value));
    out.pop_back();
    return detail::Put(first, last, out);
}

// A decimal number (general or fixed format): no leading space and no '+', like std::from_chars; on
// an error `value` is left as it was.
template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value,
                                 std::chars_format fmt = std::chars_format::general) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // Only characters a decimal number may hold go to strtod, so it never reads hex or past `last`.
    const char* end = p;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string text(first, p);
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    auto startsWith = [&](const char* word) {
        const size_t n = std::strlen(word);
        if (static_cast<size_t>(last - p) < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (lower(p[i]) != word[i]) return false;
        return true;
    };
    if (startsWith("inf") || startsWith("nan")) {
        end = p + (startsWith("infinity") ? 8 : 3);
        if (startsWith("nan") && end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        text.append(p, end);
    } else {
        bool any = false;
        while (end != last && isDigit(*end)) ++end, any = true;
        if (end != last && *end == '.') {
            ++end;
            while (end != last && isDigit(*end)) ++end, any = true;
        }
        if (!any) return {first, std::errc::invalid_argument};
        const char* mantissaEnd = end;
        if (fmt != std::chars_format::fixed && end != last && (*end == 'e' || *end == 'E')) {
            const char* q = end + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && isDigit(*q)) {
                while (q != last && isDigit(*q)) ++q;
                end = q;
            }
        }
        if (fmt == std::chars_format::scientific && end == mantissaEnd)
            return {first, std::errc::invalid_argument};
        text.append(p, end);
    }
    errno = 0;
    F parsed;
    if constexpr (std::is_same_v<F, float>)
        parsed = std::strtof(text.c_str(), nullptr);
    else
        parsed = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace suds::compat
