// Fuzz target: variables.json as a designer (or a broken disk) might leave it.
#include <string>

#include "FuzzSupport.h"
#include "content/VariablesLoader.h"

// Any text is read or refused with a reason; nothing crashes, nothing throws.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    std::string error;
    const auto store =
        suds::VariablesLoader::Parse(std::string(suds::fuzz::AsText(data, size)), "variables.json", &error);
    suds::fuzz::Require(store.has_value() || !error.empty(), "a refusal says why");
    return 0;
}
