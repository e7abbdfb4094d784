// SoapRecipes: a strict reader of the soap bar file and the builder of its templates.
#include "content/SoapRecipes.h"

#include <memory>
#include <set>

#include "content/AssetFolder.h"
#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"
#include "engine/render/Material.h"

namespace suds::content {

namespace {
using json = JsonFields::json;
using Shape = SoapBarRecipe::Shape;
// ReadShape passes this table to Choice next to a hand-written list of the same names, so a new
// shape has to be added in both places.
constexpr NamedValue<Shape> kShapes[] = {
    {"Block", Shape::Block}, {"Rounded", Shape::Rounded}, {"Stepped", Shape::Stepped}};

// `used` is shared by all recipes of one Parse call. The early return keeps a name that failed its
// own check out of the set, so only accepted names count as taken.
void ReadName(JsonFields& r, const json& e, const std::string& path, std::set<std::string>& used,
              SoapRecipe& out) {
    r.Name(e, path, "name", out.name, true);
    if (!r.ok()) return;
    // insert().second is false when the name is already in the set: with two bars named "Pink",
    // the first is inserted and the second is refused at its name field.
    if (!used.insert(out.name).second) r.Fail(path + ".name", "a name no recipe before it uses");
}

void ReadShape(JsonFields& r, const json& e, const std::string& path, SoapRecipe& out) {
    r.Choice(e, path, "shape", false, kShapes, "\"Block\", \"Rounded\" or \"Stepped\"", out.shape);
}

void ReadColours(JsonFields& r, const json& e, const std::string& path, SoapRecipe& out) {
    if (const json* outer = r.Field(e, path, "outerColor", true))
        r.Rgb(*outer, path + ".outerColor", out.outerColor);
    const json* inner =
        r.List(e, path, "innerColors", true, 1, static_cast<size_t>(SoapRecipes::kMaxLayers), "colours");
    if (!inner) return;
    const std::string field = path + ".innerColors";
    // Stops at the first bad colour, which can leave innerColors partly filled; ReadRecipe then
    // drops the whole recipe because r is no longer ok.
    for (size_t i = 0; i < inner->size() && r.ok(); ++i) {
        Color c;
        if (r.Rgb((*inner)[i], IndexField(field, i), c)) out.innerColors.push_back(c);
    }
}

// The field readers record failures in `r` and the reading carries on, so `out` is only
// trustworthy after the single r.ok() check that follows them.
std::optional<SoapRecipe> ReadRecipe(JsonFields& r, const json& e, const std::string& path,
                                     std::set<std::string>& used) {
    SoapRecipe out;
    if (!e.is_object()) {
        r.Fail(path, "an object");
        return std::nullopt;
    }
    r.Known(e, path,
            {"name", "shape", "size", "countX", "countY", "countZ", "splitCount", "pieceCount", "outerColor",
             "innerColors"});
    ReadName(r, e, path, used, out);
    ReadShape(r, e, path, out);
    // Three floats are written from size.x onward, which relies on x, y and z lying next to each
    // other in Vec3.
    r.Vec(e, path, "size", 3, &out.size.x, 0.05f, 20.f);
    r.Int(e, path, "countX", 1, SoapRecipes::kMaxCells, out.countX);
    r.Int(e, path, "countY", 1, SoapRecipes::kMaxCells, out.countY);
    r.Int(e, path, "countZ", 1, SoapRecipes::kMaxCells, out.countZ);
    r.Int(e, path, "splitCount", 1, SoapRecipes::kMaxLayers, out.splitCount);
    // 16 * 16 * 16 = 4096, the cell count of the largest grid. This is only a coarse bound; the
    // generator's check below judges the count against the bar's actual shape and cells.
    const int maxPieces = SoapRecipes::kMaxCells * SoapRecipes::kMaxCells * SoapRecipes::kMaxCells;
    r.Int(e, path, "pieceCount", 0, maxPieces, out.pieceCount);
    ReadColours(r, e, path, out);
    // Must come before the generator's check, which would otherwise judge half-read values.
    if (!r.ok()) return std::nullopt;
    // The generator knows what its shapes leave: too many layers or pieces for the cells is refused here.
    if (std::string problem = SoapBarGenerator::Problem(out.ToBarRecipe()); !problem.empty()) {
        r.Fail(path, "a bar the pieces can make (" + problem + ")");
        return std::nullopt;
    }
    return out;
}
}  // namespace

// Each call makes new materials, so two bars built from one recipe share none. ReadRecipe also
// calls this just to validate, and those materials are released with the temporary.
SoapBarRecipe SoapRecipe::ToBarRecipe() const {
    SoapBarRecipe r;
    r.name = name;
    r.shape = shape;
    r.size = size;
    r.countX = countX;
    r.countY = countY;
    r.countZ = countZ;
    r.splitCount = splitCount;
    r.pieceCount = pieceCount;
    r.outerMaterial = std::make_shared<Material>(name + " Outside", outerColor);
    // Keeps the file's order, since the position of a colour is its layer. A bar "Pink" with two
    // colours gets "Pink Inside 0" and "Pink Inside 1".
    for (size_t i = 0; i < innerColors.size(); ++i)
        r.innerMaterials.push_back(
            std::make_shared<Material>(name + " Inside " + std::to_string(i), innerColors[i]));
    return r;
}

std::string SoapRecipes::DefaultPath() {
    return AssetFolder().Path(AssetFolder::kSoaps);
}

// All or nothing: one refused recipe discards those read before it.
std::optional<std::vector<SoapRecipe>> SoapRecipes::Parse(const std::string& text,
                                                          const std::string& fileName, std::string* error) {
    std::optional<json> parsed = ParseContentJson(text, fileName, error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    JsonFields r(fileName, error);
    if (!doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    // A failure here is not tested at once. The list below needs at least one entry, so ReadRecipe
    // runs and returns nothing when it finds r not ok.
    r.Known(doc, "", {"about", "soaps"});
    const json* soaps = r.List(doc, "", "soaps", true, 1, static_cast<size_t>(kMaxRecipes), "soap bars");
    if (!soaps) return std::nullopt;
    std::vector<SoapRecipe> out;
    std::set<std::string> used;
    for (size_t i = 0; i < soaps->size(); ++i) {
        auto recipe = ReadRecipe(r, (*soaps)[i], IndexField("soaps", i), used);
        if (!recipe) return std::nullopt;
        out.push_back(std::move(*recipe));
    }
    return out;
}

// Parse refuses an empty list, so an empty result here means the file could not be used.
std::vector<SoapRecipe> SoapRecipes::Load(const std::string& path, std::string* problem) {
    auto recipes =
        LoadDesignerFile(path, "The soap recipes", "no soap bars are built", &SoapRecipes::Parse, problem);
    return recipes ? std::move(*recipes) : std::vector<SoapRecipe>{};
}

// A failed load is stored as an empty list, which still fills the optional, so the file is not
// tried again. The reference stays valid as long as this object lives.
const std::vector<SoapRecipe>& RunSoapRecipes::Get() {
    if (!recipes_) recipes_ = SoapRecipes::Load(path_);
    return *recipes_;
}

// The map holds plain pointers to bars parented under `holder`, so they must not be used once
// those objects are destroyed.
std::map<std::string, GameObject*> BuildSoapTemplates(const std::vector<SoapRecipe>& recipes,
                                                      GameObject* holder) {
    std::map<std::string, GameObject*> templates;
    if (!holder) {
        LogError("BuildSoapTemplates: no holder for the soap templates; none are built.");
        return templates;
    }
    holder->SetActive(false);
    for (const SoapRecipe& recipe : recipes) {
        // Parse already refuses repeated names, but this function accepts any list. Only bars that
        // were built are in the map, so a later recipe may still use the name of one that failed.
        if (templates.count(recipe.name)) {
            LogError("BuildSoapTemplates: soap \"" + recipe.name +
                     "\" is named twice; the second is skipped.");
            continue;
        }
        // MakeTemplate logs why a recipe cannot make a bar.
        GameObject* bar = SoapBarGenerator::MakeTemplate(recipe.ToBarRecipe(), holder->transform());
        if (!bar) {
            LogError("BuildSoapTemplates: soap \"" + recipe.name + "\" is skipped.");
            continue;
        }
        templates[recipe.name] = bar;
    }
    return templates;
}

}  // namespace suds::content
