// Fuzz target: the stored-pair decoder, a preferences string that should hold two floats.
#include <bit>
#include <cstring>

#include "FuzzSupport.h"
#include "core/FloatPairCodec.h"

// Any text decodes or is refused without harm; a decoded pair encodes to text that decodes to the
// same bits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto pair = suds::FloatPairCodec::Decode(suds::fuzz::AsText(data, size));
    if (!pair) return 0;
    const std::string text = suds::FloatPairCodec::Encode(*pair);
    const auto again = suds::FloatPairCodec::Decode(text);
    suds::fuzz::Require(again.has_value(), "an encoded pair decodes", text);
    suds::fuzz::Require(std::bit_cast<uint32_t>(again->x) == std::bit_cast<uint32_t>(pair->x) &&
                            std::bit_cast<uint32_t>(again->y) == std::bit_cast<uint32_t>(pair->y),
                        "pair round trip", text);
    return 0;
}
