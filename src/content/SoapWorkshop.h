// SoapWorkshop: a developer scene that lays out every soap bar of assets/soaps.json for the designer.
#pragma once

#include <memory>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/SoapRecipes.h"
#include "engine/Engine.h"

namespace suds::content {

inline constexpr const char* kSoapWorkshopScene = "Soap Workshop";

// Builds into the scene being loaded: a camera over a counter, and for every recipe its bar whole at the
// back, its layers drawn apart in front (showing the cut colours) and its name above it. The bars are
// copies of the templates BuildSoapTemplates makes, so what shows is what a level gets.
void BuildSoapWorkshop(const std::vector<SoapRecipe>& recipes);

// Registers the scene as a developer scene; the recipes are read at its first load.
void RegisterSoapWorkshop(Engine& engine, std::shared_ptr<AssetLibrary> library);

}  // namespace suds::content
