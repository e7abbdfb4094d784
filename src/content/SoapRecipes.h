// SoapRecipes: the soap bars a designer describes in assets/soaps.json, and their templates.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/SoapBarGenerator.h"
#include "content/BoundedFile.h"
#include "engine/Engine.h"

namespace suds::content {

// One bar of the file: the generator's recipe with plain colours in place of materials, so that every
// scene that builds it gets materials of its own.
struct SoapRecipe {
    std::string name;
    SoapBarRecipe::Shape shape = SoapBarRecipe::Shape::Block;
    Vec3 size{1.2f, 0.6f, 0.8f};
    int countX = 4, countY = 2, countZ = 3;
    int splitCount = 4;
    int pieceCount = 0;  // 0: the pieces shared out evenly between the layers
    Color outerColor{1, 1, 1, 1};
    std::vector<Color> innerColors;  // by layer; layers past the end draw one at random (never the last)

    // The generator's recipe, with fresh materials.
    SoapBarRecipe ToBarRecipe() const;
};

class SoapRecipes {
public:
    // The shipped file: SUDS_ASSET_DIR/soaps.json.
    static std::string DefaultPath();
    // The recipes in `text` (read from `fileName`); nothing, with `error` naming the file, the field and
    // what was expected, when it is refused.
    static std::optional<std::vector<SoapRecipe>> Parse(const std::string& text, const std::string& fileName,
                                                        std::string* error);
    // Reads and parses a file (at most kMaxFileBytes); no recipes, logged, when it is missing or refused,
    // with `problem` (when given) set to the message.
    static std::vector<SoapRecipe> Load(const std::string& path, std::string* problem = nullptr);

    static constexpr size_t kMaxFileBytes = kDesignerFileMaxBytes;
    static constexpr int kMaxRecipes = 64;
    static constexpr int kMaxCells = 16;   // countX, countY and countZ each
    static constexpr int kMaxLayers = 64;  // splitCount, and inner colours
};

// The run's recipes: the file is read at the first Get and every scene after it builds from the same list.
class RunSoapRecipes {
public:
    explicit RunSoapRecipes(std::string path = SoapRecipes::DefaultPath()) : path_(std::move(path)) {}
    const std::vector<SoapRecipe>& Get();

private:
    std::string path_;
    std::optional<std::vector<SoapRecipe>> recipes_;
};

// Builds every recipe into a bar template (layers "Soap_0".., a SoapController) under `holder`, which is
// made inactive so that the templates stay out of play; a level instantiates them by name. A recipe that
// cannot be made, or whose name came before, is logged and skipped. A null holder builds nothing (logged).
std::map<std::string, GameObject*> BuildSoapTemplates(const std::vector<SoapRecipe>& recipes,
                                                      GameObject* holder);

}  // namespace suds::content
