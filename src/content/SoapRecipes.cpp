// SoapRecipes: a strict reader of the soap bar file and the builder of its templates.
#include "content/SoapRecipes.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/BoundedFile.h"
#include "engine/Log.h"
#include "engine/render/Material.h"

namespace suds::content {

namespace {
using nlohmann::json;
using Shape = SoapBarRecipe::Shape;
constexpr size_t kMaxNameLength = 40;

std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

// Reads fields of one JSON object, remembering the first problem with its path.
class Reader {
public:
    Reader(const std::string& file, std::string* error) : file_(file), error_(error) {}
    bool ok() const { return ok_; }
    bool Fail(const std::string& field, const std::string& expected) {
        if (ok_ && error_) *error_ = file_ + ": " + field + ": expected " + expected;
        ok_ = false;
        return false;
    }
    const json* Field(const json& obj, const std::string& path, const char* key, bool required) {
        if (!ok_) return nullptr;
        if (!obj.is_object()) {
            Fail(path, "an object");
            return nullptr;
        }
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "a value (the field is missing)");
            return nullptr;
        }
        return &*it;
    }
    void Int(const json& obj, const std::string& path, const char* key, int lo, int hi, int& out) {
        const json* v = Field(obj, path, key, false);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Fail(Join(path, key), "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = v->get<int>();
    }
    // A list of `n` numbers in lo..hi at `field`.
    bool Numbers(const json& v, const std::string& field, size_t n, float* out, float lo, float hi) {
        if (!v.is_array() || v.size() != n) return Fail(field, "a list of " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i) {
            const json& e = v[i];
            if (!e.is_number() || !(e.get<double>() >= lo && e.get<double>() <= hi))
                return Fail(field + "[" + std::to_string(i) + "]",
                            "a number from " + Num(lo) + " to " + Num(hi));
            out[i] = e.get<float>();
        }
        return true;
    }
    bool Rgb(const json& v, const std::string& field, Color& out) {
        float c[3] = {1, 1, 1};
        if (!Numbers(v, field, 3, c, 0, 1)) return false;
        out = Color{c[0], c[1], c[2], 1};
        return true;
    }

private:
    static std::string Num(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
    std::string file_;
    std::string* error_;
    bool ok_ = true;
};

void ReadName(Reader& r, const json& e, const std::string& path, std::set<std::string>& used,
              SoapRecipe& out) {
    const json* name = r.Field(e, path, "name", true);
    if (!name) return;
    if (!name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().size() > kMaxNameLength) {
        r.Fail(path + ".name", "a name of 1 to " + std::to_string(kMaxNameLength) + " characters");
        return;
    }
    out.name = name->get<std::string>();
    if (!used.insert(out.name).second) r.Fail(path + ".name", "a name no recipe before it uses");
}

void ReadShape(Reader& r, const json& e, const std::string& path, SoapRecipe& out) {
    const json* shape = r.Field(e, path, "shape", false);
    if (!shape) return;
    const std::string s = shape->is_string() ? shape->get<std::string>() : "";
    if (s == "Block")
        out.shape = Shape::Block;
    else if (s == "Rounded")
        out.shape = Shape::Rounded;
    else if (s == "Stepped")
        out.shape = Shape::Stepped;
    else
        r.Fail(path + ".shape", "\"Block\", \"Rounded\" or \"Stepped\"");
}

void ReadColours(Reader& r, const json& e, const std::string& path, SoapRecipe& out) {
    if (const json* outer = r.Field(e, path, "outerColor", true))
        r.Rgb(*outer, path + ".outerColor", out.outerColor);
    const json* inner = r.Field(e, path, "innerColors", true);
    if (!inner) return;
    const std::string field = path + ".innerColors";
    if (!inner->is_array() || inner->empty() ||
        inner->size() > static_cast<size_t>(SoapRecipes::kMaxLayers)) {
        r.Fail(field, "a list of 1 to " + std::to_string(SoapRecipes::kMaxLayers) + " colours");
        return;
    }
    for (size_t i = 0; i < inner->size() && r.ok(); ++i) {
        Color c;
        if (r.Rgb((*inner)[i], field + "[" + std::to_string(i) + "]", c)) out.innerColors.push_back(c);
    }
}

std::optional<SoapRecipe> ReadRecipe(Reader& r, const json& e, const std::string& path,
                                     std::set<std::string>& used) {
    SoapRecipe out;
    if (!e.is_object()) {
        r.Fail(path, "an object");
        return std::nullopt;
    }
    ReadName(r, e, path, used, out);
    ReadShape(r, e, path, out);
    if (const json* size = r.Field(e, path, "size", false))
        r.Numbers(*size, path + ".size", 3, &out.size.x, 0.05f, 20.f);
    r.Int(e, path, "countX", 1, SoapRecipes::kMaxCells, out.countX);
    r.Int(e, path, "countY", 1, SoapRecipes::kMaxCells, out.countY);
    r.Int(e, path, "countZ", 1, SoapRecipes::kMaxCells, out.countZ);
    r.Int(e, path, "splitCount", 1, SoapRecipes::kMaxLayers, out.splitCount);
    const int maxPieces = SoapRecipes::kMaxCells * SoapRecipes::kMaxCells * SoapRecipes::kMaxCells;
    r.Int(e, path, "pieceCount", 0, maxPieces, out.pieceCount);
    ReadColours(r, e, path, out);
    if (!r.ok()) return std::nullopt;
    // The generator knows what its shapes leave: too many layers or pieces for the cells is refused here.
    if (std::string problem = SoapBarGenerator::Problem(out.ToBarRecipe()); !problem.empty()) {
        r.Fail(path, "a bar the pieces can make (" + problem + ")");
        return std::nullopt;
    }
    return out;
}
}  // namespace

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
    for (size_t i = 0; i < innerColors.size(); ++i)
        r.innerMaterials.push_back(
            std::make_shared<Material>(name + " Inside " + std::to_string(i), innerColors[i]));
    return r;
}

std::string SoapRecipes::DefaultPath() {
    return std::string(SUDS_ASSET_DIR) + "/soaps.json";
}

std::optional<std::vector<SoapRecipe>> SoapRecipes::Parse(const std::string& text,
                                                          const std::string& fileName, std::string* error) {
    json doc = json::parse(text, nullptr, false);
    Reader r(fileName, error);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    const json* soaps = r.Field(doc, "", "soaps", true);
    if (!soaps) return std::nullopt;
    if (!soaps->is_array() || soaps->empty() || soaps->size() > static_cast<size_t>(kMaxRecipes)) {
        r.Fail("soaps", "a list of 1 to " + std::to_string(kMaxRecipes) + " soap bars");
        return std::nullopt;
    }
    std::vector<SoapRecipe> out;
    std::set<std::string> used;
    for (size_t i = 0; i < soaps->size(); ++i) {
        auto recipe = ReadRecipe(r, (*soaps)[i], "soaps[" + std::to_string(i) + "]", used);
        if (!recipe) return std::nullopt;
        out.push_back(std::move(*recipe));
    }
    return out;
}

std::vector<SoapRecipe> SoapRecipes::Load(const std::string& path) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kMaxFileBytes, text);
    if (read == FileRead::Unreadable || read == FileRead::ReadError) {
        LogError("The soap recipes " + path + " couldn't be read; no soap bars are built.");
        return {};
    }
    if (read == FileRead::TooLarge) {
        LogError(path + ": the file is larger than 1 MB; no soap bars are built.");
        return {};
    }
    std::string error;
    auto recipes = Parse(text, path, &error);
    if (!recipes) {
        LogError(error + "; no soap bars are built.");
        return {};
    }
    return std::move(*recipes);
}

const std::vector<SoapRecipe>& RunSoapRecipes::Get() {
    if (!recipes_) recipes_ = SoapRecipes::Load(path_);
    return *recipes_;
}

std::map<std::string, GameObject*> BuildSoapTemplates(const std::vector<SoapRecipe>& recipes,
                                                      GameObject* holder) {
    std::map<std::string, GameObject*> templates;
    if (!holder) {
        LogError("BuildSoapTemplates: no holder for the soap templates; none are built.");
        return templates;
    }
    holder->SetActive(false);
    for (const SoapRecipe& recipe : recipes) {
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
