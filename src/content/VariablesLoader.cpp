// VariablesLoader: strict JSON reading of every variable asset class, with built-in defaults.
#include "content/VariablesLoader.h"

#include "content/AssetOverrides.h"
#include <functional>
#include <set>

#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"

namespace suds {

namespace {

using Json = content::JsonFields::json;

// The same values as the shipped assets/variables.json; the game falls back to them when that
// file is refused, so a broken edit never leaves the game without currencies or upgrades.
constexpr const char* kBuiltIn = R"json({
  "about": "Designer values of the shared variable assets; VariablesLoader reads them at start-up.",
  "FloatVariable": {
    "sessionCurrency": {"Id": 1, "Value": 0},
    "gemSessionCurrency": {"Id": 2, "Value": 0},
    "totalCurrency": {"Id": 3, "Value": 0},
    "gemTotalCurrency": {"Id": 4, "Value": 0},
    "playerSpeed": {"Id": 5, "Value": 4},
    "bandSpeed": {"Id": 6, "Value": 2},
    "idlePlayerSpeed": {"Id": 7, "Value": 5},
    "runnerMergePlayerSpeed": {"Id": 8, "Value": 4}
  },
  "ClampVariable": {
    "platformLimits": {"Id": 20, "MaxValue": 2.2, "MinValue": -2.2},
    "runnerMergePlatformLimits": {"Id": 21, "MaxValue": 2.2, "MinValue": -2.2},
    "fireRateLimits": {"Id": 22, "MaxValue": 8, "MinValue": 1},
    "rangeLimits": {"Id": 23, "MaxValue": 40, "MinValue": 5},
    "powerLimits": {"Id": 24, "MaxValue": 10, "MinValue": 1}
  },
  "UpgradeVariable": [
    {"UpgradeName": "CutRate", "UpgradeMaxLevel": -1, "InitialPrice": 50, "InitialValue": 1,
     "valueIncreasePerLevel": 0.1, "upgradePrices": [50, 75, 100], "increasePerLevel": 30,
     "increaseOfIncrease": 5},
    {"UpgradeName": "KnifeLevel", "UpgradeMaxLevel": 10, "InitialPrice": 100, "InitialValue": 1,
     "valueIncreasePerLevel": 1, "upgradePrices": [100, 150, 250], "increasePerLevel": 100,
     "increaseOfIncrease": 25},
    {"UpgradeName": "Income", "UpgradeMaxLevel": -1, "InitialPrice": 50, "InitialValue": 1,
     "valueIncreasePerLevel": 1, "upgradePrices": [50, 75, 100], "increasePerLevel": 30,
     "increaseOfIncrease": 5}
  ],
  "settings": {"instagramAccount": "wombix.games"}
})json";

using content::JsonFields;
using Member = JsonFields::Member;

template <class T>
using Fields = std::function<std::vector<Member>(JsonFields&, T&)>;

// A section: an object of named assets of one class.
template <class T>
bool Section(JsonFields& r, const Json& root, const char* section,
             std::map<std::string, std::shared_ptr<T>>& out, const Fields<T>& fields) {
    auto it = root.find(section);
    if (it == root.end()) return true;
    if (!it->is_object()) return r.Fail(section, "an object of named assets");
    for (auto a = it->begin(); a != it->end(); ++a) {
        auto asset = std::make_shared<T>(a.key());
        if (!r.Members(a.value(), std::string(section) + "." + a.key(), fields(r, *asset))) return false;
        out[a.key()] = asset;
    }
    return true;
}

Member IdField(JsonFields& r, int& id) {
    return {"Id", false, [&r, &id](const Json& j, const std::string& p) { return r.AnyInt(j, p, id); }};
}

template <class V, class Fn>
Member Req(const char* name, JsonFields& r, V& v, Fn fn) {
    return {name, true, [&r, &v, fn](const Json& j, const std::string& p) { return (r.*fn)(j, p, v); }};
}

bool Upgrades(JsonFields& r, const Json& root, std::vector<std::shared_ptr<UpgradeVariable>>& out) {
    auto it = root.find("UpgradeVariable");
    if (it == root.end()) return true;
    if (!it->is_array()) return r.Fail("UpgradeVariable", "an array of upgrades");
    for (size_t i = 0; i < it->size(); ++i) {
        auto u = std::make_shared<UpgradeVariable>();
        std::string path = "UpgradeVariable[" + std::to_string(i) + "]";
        std::vector<Member> fields{
            {"name", false, [&](const Json& j, const std::string& p) { return r.AnyString(j, p, u->name); }},
            Req("UpgradeName", r, u->UpgradeName, &JsonFields::AnyString),
            Req("UpgradeMaxLevel", r, u->UpgradeMaxLevel, &JsonFields::AnyInt),
            Req("InitialPrice", r, u->InitialPrice, &JsonFields::AnyFloat),
            Req("InitialValue", r, u->InitialValue, &JsonFields::AnyFloat),
            Req("valueIncreasePerLevel", r, u->valueIncreasePerLevel, &JsonFields::AnyFloat),
            {"upgradePrices", true,
             [&](const Json& j, const std::string& p) {
                 return r.AnyList(j, p, u->upgradePrices, &JsonFields::AnyFloat);
             }},
            Req("increasePerLevel", r, u->increasePerLevel, &JsonFields::AnyFloat),
            Req("increaseOfIncrease", r, u->increaseOfIncrease, &JsonFields::AnyFloat),
        };
        if (!r.Members((*it)[i], path, fields)) return false;
        if (u->UpgradeName.empty()) return r.Fail(path + ".UpgradeName", "a non-empty name");
        if (u->UpgradeMaxLevel < -1 || u->UpgradeMaxLevel == 0)
            return r.Fail(path + ".UpgradeMaxLevel", "-1 (no limit) or a level of 1 or more");
        if (u->InitialPrice < 0) return r.Fail(path + ".InitialPrice", "a price of 0 or more");
        for (size_t k = 0; k < u->upgradePrices.size(); ++k)
            if (u->upgradePrices[k] < 0)
                return r.Fail(path + ".upgradePrices[" + std::to_string(k) + "]", "a price of 0 or more");
        // The asset is named after its upgrade unless the data says otherwise, so the income key
        // the game controller forms from the asset's name agrees with the buttons' key.
        if (u->name.empty()) u->name = u->UpgradeName;
        out.push_back(u);
    }
    return true;
}

// The soap colours: 1 to 32 of [r, g, b], each part from 0 to 1.
bool SoapColors(JsonFields& r, const Json& v, const std::string& path, std::vector<Color>& out) {
    constexpr size_t kMaxColours = 32;
    if (!v.is_array() || v.empty() || v.size() > kMaxColours)
        return r.Fail(path, "a list of 1 to " + std::to_string(kMaxColours) + " colours");
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        Color c;
        if (!r.Rgb(v[i], content::IndexField(path, i), c)) return false;
        out.push_back(c);
    }
    return true;
}

bool Read(JsonFields& r, const Json& root, VariableStore& s) {
    if (!root.is_object()) return r.Fail("(top level)", "an object");
    static const std::set<std::string> kSections{"FloatVariable",   "IntVariable",   "BoolVariable",
                                                 "StringVariable",  "ClampVariable", "FloatListVariable",
                                                 "IntListVariable", "Materials",     "UpgradeVariable",
                                                 "settings",        "about"};
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!kSections.count(it.key())) return r.Fail(it.key(), "a known section (misspelt?)");

    return Section<FloatVariable>(r, root, "FloatVariable", s.floats,
                                  [](JsonFields& r, FloatVariable& v) {
                                      return std::vector<Member>{
                                          IdField(r, v.Id), Req("Value", r, v.Value, &JsonFields::AnyFloat)};
                                  }) &&
           Section<IntVariable>(r, root, "IntVariable", s.ints,
                                [](JsonFields& r, IntVariable& v) {
                                    return std::vector<Member>{IdField(r, v.Id),
                                                               Req("Value", r, v.Value, &JsonFields::AnyInt)};
                                }) &&
           Section<BoolVariable>(r, root, "BoolVariable", s.bools,
                                 [](JsonFields& r, BoolVariable& v) {
                                     return std::vector<Member>{
                                         IdField(r, v.Id), Req("Value", r, v.Value, &JsonFields::AnyBool)};
                                 }) &&
           Section<StringVariable>(r, root, "StringVariable", s.strings,
                                   [](JsonFields& r, StringVariable& v) {
                                       return std::vector<Member>{
                                           IdField(r, v.Id),
                                           Req("Value", r, v.Value, &JsonFields::AnyString)};
                                   }) &&
           Section<ClampVariable>(r, root, "ClampVariable", s.clamps,
                                  [](JsonFields& r, ClampVariable& v) {
                                      return std::vector<Member>{
                                          IdField(r, v.Id),
                                          Req("MaxValue", r, v.MaxValue, &JsonFields::AnyFloat),
                                          Req("MinValue", r, v.MinValue, &JsonFields::AnyFloat)};
                                  }) &&
           Section<FloatListVariable>(r, root, "FloatListVariable", s.floatLists,
                                      [](JsonFields& r, FloatListVariable& v) {
                                          return std::vector<Member>{
                                              IdField(r, v.Id),
                                              {"Value", true, [&r, &v](const Json& j, const std::string& p) {
                                                   return r.AnyList(j, p, v.Value, &JsonFields::AnyFloat);
                                               }}};
                                      }) &&
           Section<IntListVariable>(r, root, "IntListVariable", s.intLists,
                                    [](JsonFields& r, IntListVariable& v) {
                                        return std::vector<Member>{
                                            IdField(r, v.Id),
                                            {"Value", true, [&r, &v](const Json& j, const std::string& p) {
                                                 return r.AnyList(j, p, v.Value, &JsonFields::AnyInt);
                                             }}};
                                    }) &&
           Section<Materials>(r, root, "Materials", s.materials,
                              [](JsonFields& r, Materials& v) {
                                  return std::vector<Member>{
                                      Req("key", r, v.pair.first, &JsonFields::AnyString),
                                      Req("value", r, v.pair.second, &JsonFields::AnyInt)};
                              }) &&
           Upgrades(r, root, s.upgrades) &&
           [&] {
               auto about = root.find("about");
               return about == root.end() || about->is_string() || r.Fail("about", "a string");
           }() &&
           [&] {
               auto it = root.find("settings");
               if (it == root.end()) return true;
               return r.Members(*it, "settings",
                                {Req("instagramAccount", r, s.instagramAccount, &JsonFields::AnyString),
                                 {"soapColors", false, [&r, &s](const Json& j, const std::string& p) {
                                      return SoapColors(r, j, p, s.soapColors);
                                  }}});
           }();
}

}  // namespace

std::string VariablesLoader::DefaultPath() {
    return std::string(SUDS_ASSET_DIR) + "/variables.json";
}

std::optional<VariableStore> VariablesLoader::Parse(const std::string& text, const std::string& fileName,
                                                    std::string* error) {
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    content::AssetOverrides::Apply(root, fileName);
    std::string problem;
    JsonFields r(fileName, &problem, JsonFields::Names::Quoted);
    if (root.is_discarded()) {
        problem = fileName + ": not valid JSON";
    } else {
        VariableStore store;
        if (Read(r, root, store)) return store;
    }
    if (error) *error = problem;
    return std::nullopt;
}

namespace {

// The whole file, or nothing with `error` set; never more than the cap is read.
std::optional<std::string> ReadCapped(const std::string& path, std::string& error) {
    std::string text;
    switch (content::ReadBoundedFile(path, VariablesLoader::kMaxFileBytes, text)) {
        case content::FileRead::Unreadable:
            error = path + ": the file can't be opened";
            return std::nullopt;
        case content::FileRead::TooLarge:
            error = path + ": the file is larger than " + std::to_string(VariablesLoader::kMaxFileBytes) +
                    " bytes";
            return std::nullopt;
        case content::FileRead::ReadError:
            error = path + ": the file can't be read";
            return std::nullopt;
        case content::FileRead::Ok:
            break;
    }
    return text;
}

}  // namespace

VariableStore VariablesLoader::Load(const std::string& path) {
    std::string error;
    if (auto text = ReadCapped(path, error)) {
        if (auto store = Parse(*text, path, &error)) return std::move(*store);
    }
    LogError("Variables refused: " + error + "; using the built-in defaults");
    return Defaults();
}

VariableStore& RunVariables::Get() {
    if (!store_) store_ = VariablesLoader::Load(path_);
    return *store_;
}

VariableStore VariablesLoader::Defaults() {
    std::string error;
    if (auto store = Parse(kBuiltIn, "built-in variables", &error)) return std::move(*store);
    LogError("Variables: " + error);  // only a broken build gets here; the tests parse the defaults
    return {};
}

}  // namespace suds
