// FloatPairCodec: Base64 and little-endian packing of a stored pair of floats.
#include "core/FloatPairCodec.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Engine.h"

namespace suds {

namespace {
// Turns a pair of floats into a short text for the preferences store and back. Encode lays out a
// kind byte and two floats and passes the nine bytes to ToBase64; Decode reverses this through
// FromBase64 and then checks kind and length. Read and Write put the two behind a key. As an
// example, (1, 0) becomes the bytes 00 00 00 80 3F 00 00 00 00 and the text "AAAAgD8AAAAA".
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kFloatArrayKind = 0;

std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Three bytes become four characters of six bits each. A last group of one byte ends in "==",
    // one of two bytes in "="; the nine bytes of a pair need no padding.
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::optional<std::vector<uint8_t>> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 4) {
        int pad = 0;
        uint32_t chunk = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            bool last = i + 4 == text.size();
            // Padding counts only in the last two places of the last group. Elsewhere '=' falls
            // through to Sextet, which returns -1, and the text is refused.
            if (c == '=' && last && j >= 2) {
                ++pad;
                chunk <<= 6;
                continue;
            }
            int v = Sextet(c);
            // The pad test refuses a character that follows padding, as in "AA=A".
            if (v < 0 || pad > 0) return std::nullopt;
            chunk = (chunk << 6) | uint32_t(v);
        }
        out.push_back(uint8_t(chunk >> 16));
        if (pad < 2) out.push_back(uint8_t(chunk >> 8));
        if (pad < 1) out.push_back(uint8_t(chunk));
    }
    return out;
}

void PutFloat(std::vector<uint8_t>& out, float f) {
    // The float's bits are copied unchanged, and shifting fixes the byte order whatever the
    // machine's own order is.
    uint32_t bits = std::bit_cast<uint32_t>(f);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

float GetFloat(const std::vector<uint8_t>& in, size_t at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(in[at + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}
}  // namespace

std::string FloatPairCodec::Encode(Vec2 pair) {
    std::vector<uint8_t> bytes{kFloatArrayKind};
    PutFloat(bytes, pair.x);
    PutFloat(bytes, pair.y);
    return ToBase64(bytes);
}

std::optional<Vec2> FloatPairCodec::Decode(std::string_view text) {
    auto bytes = FromBase64(text);
    if (!bytes) return std::nullopt;
    // Must come before the kind check, which reads the first byte.
    if (bytes->empty()) return Vec2{0, 0};
    if ((*bytes)[0] != kFloatArrayKind) return std::nullopt;
    // Nine bytes are the minimum; bytes beyond them are ignored.
    if (bytes->size() < 1 + 2 * 4) return Vec2{0, 0};
    return Vec2{GetFloat(*bytes, 1), GetFloat(*bytes, 5)};
}

Vec2 FloatPairCodec::Read(const std::string& key, Vec2 def) {
    PrefsStore& prefs = GetPrefs();
    if (!prefs.HasKey(key)) return def;
    std::string text = prefs.GetString(key, "");
    auto pair = Decode(text);
    if (!pair) {
        LogError("Stored pair \"" + key + "\" is damaged (\"" + text + "\"); using the default");
        return def;
    }
    return *pair;
}

void FloatPairCodec::Write(const std::string& key, Vec2 pair) {
    GetPrefs().SetString(key, Encode(pair));
}

}  // namespace suds
