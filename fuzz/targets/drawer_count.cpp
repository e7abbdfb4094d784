// Fuzz target: the saved list of bought drawers, as a damaged store might hold it.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "fridge/DrawerList.h"

// Any text gives one number per comma-separated piece, and appending a drawer adds one piece.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(suds::fuzz::AsText(data, size));
    const auto numbers = suds::DrawerList::Parse(text);
    const size_t pieces = static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    suds::fuzz::Require(numbers.size() == pieces, "one number per piece");
    const auto more = suds::DrawerList::Parse(suds::DrawerList::Append(text, 4));
    suds::fuzz::Require(more.size() == pieces + 1 && more.back() == 4, "an appended drawer reads back");
    return 0;
}
