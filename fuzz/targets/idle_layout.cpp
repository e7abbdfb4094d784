// Fuzz target: the arcade idle scene's file (idle.json) as a designer (or a broken disk) might leave
// it, read and, when accepted, built into a scene that is played for half a second.
#include <string>

#include "FuzzSupport.h"
#include "content/IdleLayout.h"
#include "content/IdleScene.h"
#include "content/VariablesLoader.h"

// Any text is read or refused with a reason; what is read names only resources it has, and builds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    std::string error;
    const auto layout =
        suds::content::IdleLayout::Parse(std::string(suds::fuzz::AsText(data, size)), "idle.json", &error);
    suds::fuzz::Require(layout.has_value() || !error.empty(), "a refusal says why");
    if (!layout) return 0;
    const int kinds = static_cast<int>(layout->resources.size());
    suds::fuzz::Require(kinds > 0, "a read layout has a resource");
    for (const auto& z : layout->collectZones)
        suds::fuzz::Require(z.resource >= 0 && z.resource < kinds && z.capacity > 0,
                            "a zone's resource exists");
    for (const auto& stage : layout->stages)
        for (const auto& b : stage.buildings)
            for (const auto& n : b.needs)
                suds::fuzz::Require(n.resource >= 0 && n.resource < kinds && n.need > 0,
                                    "a need's resource exists", b.name);
    suds::VariableStore variables = suds::VariablesLoader::Defaults();
    suds::fuzz::PlayScene([&] { suds::content::BuildIdleScene(variables, *layout); }, 30);
    return 0;
}
