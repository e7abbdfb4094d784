// FloatPairCodec: a pair of floats stored as one preferences string (Base64 of kind byte + two floats).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace suds {

class PrefsStore;

class FloatPairCodec {
public:
    // Base64 of {0 (the "float array" kind), x, y}, each float four bytes, least significant first.
    static std::string Encode(Vec2 pair);
    // The stored floats; fewer than two of them read as (0, 0); text that is not Base64 of a float
    // array gives nothing.
    static std::optional<Vec2> Decode(std::string_view text);

    // A missing key reads as `def`; a damaged entry is logged and reads as `def` too.
    static Vec2 Read(const std::string& key, Vec2 def);
    static void Write(const std::string& key, Vec2 pair);
};

}  // namespace suds
