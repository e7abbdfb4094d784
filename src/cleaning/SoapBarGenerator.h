// SoapBarGenerator: breaks a soap bar of a given shape into raw box pieces and runs the authoring tools on
// them (sort, split into layers), giving a cuttable bar template. Content builds its soap templates with it
// from the recipes in its data files, so a new soap needs no code.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"

namespace suds {

struct SoapBarRecipe {
    enum class Shape {
        Block,    // every cell of the grid
        Rounded,  // the four upright edges taken off
        Stepped,  // the top row a cell narrower on every side
    };
    std::string name = "Soap";
    Shape shape = Shape::Block;
    Vec3 size{1.2f, 0.6f, 0.8f};             // the whole bar, local units
    int countX = 4, countY = 2, countZ = 3;  // cells along each axis
    int splitCount = 4;                      // layers
    int pieceCount = 0;                      // pieces per layer; 0: the pieces shared out evenly
    MaterialPtr outerMaterial;
    std::vector<MaterialPtr> innerMaterials;
};

class SoapBarGenerator {
public:
    // Raw pieces of the recipe's shape under a new object named after it (no components but renderers):
    // each a box whose faces on the bar's outside are sub-mesh 0 and whose cut faces are sub-mesh 1.
    static GameObject* BreakBar(const SoapBarRecipe& recipe, Transform* parent = nullptr);
    // A finished bar template: raw pieces sorted by position, split into layers, with a SoapController.
    // Null (logged) when the recipe cannot make a bar.
    static GameObject* MakeTemplate(const SoapBarRecipe& recipe, Transform* parent = nullptr);
    // Why the recipe cannot make a bar, or empty.
    static std::string Problem(const SoapBarRecipe& recipe);
};

}  // namespace suds
