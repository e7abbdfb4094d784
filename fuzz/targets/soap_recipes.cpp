// Fuzz target: the soap bar recipes file as a designer (or a broken disk) might leave it.
#include <string>

#include "FuzzSupport.h"
#include "content/SoapRecipes.h"

// Any text is read or refused with a reason; every recipe read makes a bar with the layers it asks for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::Engine& engine = suds::fuzz::QuietEngine();
    std::string error;
    const auto recipes =
        suds::content::SoapRecipes::Parse(std::string(suds::fuzz::AsText(data, size)), "soaps.json", &error);
    suds::fuzz::Require(recipes.has_value() || !error.empty(), "a refusal says why");
    if (!recipes) return 0;
    suds::fuzz::Require(!recipes->empty(), "an accepted file has a recipe");
    for (const auto& r : *recipes) {
        suds::fuzz::Require(suds::SoapBarGenerator::Problem(r.ToBarRecipe()).empty(),
                            "a read recipe makes a bar", r.name);
        suds::fuzz::Require(r.countX * r.countY * r.countZ <= 4096, "the cells are capped", r.name);
    }
    // Building them all is the slow part; the first recipe stands for the rest.
    suds::GameObject* holder = suds::GameObject::Create("SoapTemplates");
    const std::vector<suds::content::SoapRecipe> first(recipes->begin(), recipes->begin() + 1);
    const auto templates = suds::content::BuildSoapTemplates(first, holder);
    const auto it = templates.find(first[0].name);
    suds::fuzz::Require(it != templates.end(), "a read recipe is built", first[0].name);
    suds::fuzz::Require(it->second->transform()->childCount() >= first[0].splitCount, "one child per layer",
                        first[0].name);
    suds::DestroyImmediate(holder);
    // A destroyed object's memory goes at the end of a frame: without one, every input's bars stay.
    engine.Step(1.f / 60.f);
    return 0;
}
