// Escaping of outside text for one-line messages.
#include "engine/util/Printable.h"

namespace suds {

namespace {

void AppendHex(std::string& out, unsigned char c) {
    static const char* kHex = "0123456789abcdef";
    out += "\\x";
    // The unsigned type keeps both indexes within 0 to 15; 0x1B gives \x1b.
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Length of the well-formed UTF-8 letter at `s[i]` that is no control character, or 0.
size_t Utf8Letter(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t len = 0;
    uint32_t cp = 0;
    // C0 and C1 could only start overlong pairs, and 80 to BF only continue a letter, so they all
    // fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    // C2 9B is well formed but decodes to the control 0x9B, so it is refused and Printable escapes
    // both bytes.
    const bool c1Control = cp >= 0x80 && cp <= 0x9F;
    if (overlong || surrogate || c1Control || cp > 0x10FFFF) return 0;
    return len;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            // Doubling keeps a backslash in the input distinct from one that starts an escape.
            if (c == '\\') out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t len = c >= 0x80 ? Utf8Letter(text, i) : 0; len > 0) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else {
                AppendHex(out, c);
            }
            // Only one byte is consumed, so a valid letter right after a broken sequence is still
            // recognised.
            ++i;
        }
    }
    return out;
}

std::string Quote(std::string_view text, size_t maxChars) {
    // Remembered before the text is shortened, for the closing dots. The limit counts input bytes,
    // so escapes can make the result longer.
    const bool cut = text.size() > maxChars;
    if (cut) {
        text = text.substr(0, maxChars);
        // Never end inside a UTF-8 letter: the cut bytes would show as escapes.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.remove_suffix(1);
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.remove_suffix(1);
    }
    std::string out = "'";
    // Quotes are escaped after Printable, which would otherwise double the backslash added here.
    for (char c : Printable(text)) {
        if (c == '\'') out += '\\';
        out += c;
    }
    return out + (cut ? "...'" : "'");
}

}  // namespace suds
