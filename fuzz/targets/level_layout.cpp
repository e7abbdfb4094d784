// Fuzz target: a runner level's file as a designer (or a broken disk) might leave it, read and, when
// accepted, built into a scene that is started and played for a second.
#include <string>

#include "FuzzSupport.h"
#include "content/LevelLayout.h"
#include "content/LevelScene.h"
#include "content/VariablesLoader.h"

// Any text is read or refused with a reason; a level that is read builds and plays without a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    std::string error;
    const auto layout = suds::content::LevelLayout::Parse(std::string(suds::fuzz::AsText(data, size)),
                                                          "level_01.json", &error);
    suds::fuzz::Require(layout.has_value() || !error.empty(), "a refusal says why");
    if (!layout) return 0;
    suds::fuzz::Require(layout->trackPoints.size() >= 2, "a track has two points at least");
    suds::fuzz::Require(layout->minX < layout->maxX, "the limits leave room to steer");
    // Fresh assets for every input: a scene may change them, and no input may see another's.
    suds::VariableStore variables = suds::VariablesLoader::Defaults();
    suds::fuzz::PlayScene([&] { suds::content::BuildLevelScene(variables, *layout); }, 60);
    return 0;
}
