// Fuzz target: the fridge's layout file as a designer (or a broken disk) might leave it.
#include <string>

#include "FuzzSupport.h"
#include "content/FridgeLayout.h"

// Any text is read or refused with a reason; what is read holds only values the scene can build.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    std::string error;
    const auto layout =
        suds::content::FridgeLayout::Parse(std::string(suds::fuzz::AsText(data, size)), "fridge.json", &error);
    suds::fuzz::Require(layout.has_value() || !error.empty(), "a refusal says why");
    if (layout) {
        suds::fuzz::Require(!layout->drawers.empty() && layout->drawers[0].price == 0, "the first drawer is open");
        suds::fuzz::Require(layout->dishes.size() == 5, "five dish kinds");
        for (const auto& d : layout->drawers)
            suds::fuzz::Require(d.gridCount >= 0 && d.covers >= 1 && d.covers <= 2, "drawer values in range");
    }
    return 0;
}
