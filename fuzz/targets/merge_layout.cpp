// Fuzz target: the merge scenes' file (merge.json) as a designer (or a broken disk) might leave it,
// read and, when accepted, built into one of the three merge scenes, played for half a second.
#include <string>

#include "FuzzSupport.h"
#include "content/MergeLayout.h"
#include "content/MergeScenes.h"
#include "content/VariablesLoader.h"

// Any text is read or refused with a reason; what is read has its palettes whole and builds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    std::string error;
    const auto layout =
        suds::content::MergeLayout::Parse(std::string(suds::fuzz::AsText(data, size)), "merge.json", &error);
    suds::fuzz::Require(layout.has_value() || !error.empty(), "a refusal says why");
    if (!layout) return 0;
    suds::fuzz::Require(layout->clicker.ballColors.size() == 5 && layout->gate.gateColors.size() == 5,
                        "five ball and gate colours");
    suds::fuzz::Require(layout->runner.weaponColors.size() == 6 && layout->runner.metalColors.size() == 6,
                        "six weapon and metal colours");
    suds::fuzz::Require(layout->runner.platformMin < layout->runner.platformMax, "room to steer");
    // One of the three scenes per input, chosen by the input so that a failure replays.
    suds::VariableStore variables = suds::VariablesLoader::Defaults();
    suds::fuzz::PlayScene(
        [&] {
            switch (size % 3) {
                case 0:
                    return suds::content::BuildMergeClickerScene(variables, *layout);
                case 1:
                    return suds::content::BuildMergeGateScene(variables, *layout);
                default:
                    return suds::content::BuildRunnerMergeScene(variables, *layout);
            }
        },
        30);
    return 0;
}
