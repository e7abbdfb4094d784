// Fuzz target: the number rows of the developer page's form, both ways.
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "engine/ui/InputField.h"
#include "ui/SetVariables.h"

namespace {

using Kind = suds::SetVariables::RowKind;

// What the form shows for a float can be typed into its decimal row and saves back as that float.
void ShownSavesBack(float v) {
    const std::string shown = suds::SetVariables::Format(v);
    std::string typed;
    for (char c : shown) {
        suds::fuzz::Require(suds::InputField::Accepts(suds::InputField::ContentType::DecimalNumber, typed, c),
                            "the decimal row takes what the form shows", shown);
        typed += c;
    }
    const auto back = suds::SetVariables::Parse(Kind::Decimal, shown);
    suds::fuzz::Require(back && std::get<float>(*back) == v, "what is shown saves back unchanged", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    const std::string text(suds::fuzz::AsText(data, size));
    if (auto v = suds::SetVariables::Parse(Kind::Integer, text)) {
        const int n = std::get<int>(*v);
        const auto again = suds::SetVariables::Parse(Kind::Integer, std::to_string(n));
        suds::fuzz::Require(again && std::get<int>(*again) == n, "an integer row reads its own text", text);
    }
    if (auto v = suds::SetVariables::Parse(Kind::Decimal, text)) {
        const float f = std::get<float>(*v);
        suds::fuzz::Require(std::isfinite(f), "a decimal row holds a finite number", text);
        ShownSavesBack(f);
    }
    suds::fuzz::Require(std::get<std::string>(*suds::SetVariables::Parse(Kind::Text, text)) == text,
                        "a text row keeps its text");
    // The input's first four bytes as any float at all.
    if (size >= 4) {
        uint32_t bits = 0;
        std::memcpy(&bits, data, 4);
        const float f = std::bit_cast<float>(bits);
        if (std::isfinite(f)) ShownSavesBack(f);
    }
    return 0;
}
