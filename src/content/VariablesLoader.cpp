// VariablesLoader: strict JSON reading of every variable asset class, with built-in defaults.
#include "content/VariablesLoader.h"

#include <functional>
#include <set>

#include "content/AssetFolder.h"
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

// Builds the member list for one given asset. It is a function and not a fixed list because the
// members hold references into the asset they fill, so Section needs a new list for each asset.
template <class T>
using Fields = std::function<std::vector<Member>(JsonFields&, T&)>;

// A section: an object of named assets of one class.
template <class T>
bool Section(JsonFields& r, const Json& root, const char* section,
             std::map<std::string, std::shared_ptr<T>>& out, const Fields<T>& fields) {
    auto it = root.find(section);
    // A missing section is no error: the map just stays empty. Read therefore has to catch
    // misspelt section names itself.
    if (it == root.end()) return true;
    if (!it->is_object()) return r.Fail(section, "an object of named assets");
    for (auto a = it->begin(); a != it->end(); ++a) {
        // The JSON key becomes the asset's name and also the end of the path in messages, such as
        // "FloatVariable.playerSpeed". The asset goes into the map only once its members have been
        // read, so a refused asset is never stored.
        auto asset = std::make_shared<T>(a.key());
        if (!r.Members(a.value(), std::string(section) + "." + a.key(), fields(r, *asset))) return false;
        out[a.key()] = asset;
    }
    return true;
}

// The id may be left out of the file, and then keeps the value the asset was constructed with. The
// lambda holds references to the reader and the id, so both must outlive the returned member.
Member IdField(JsonFields& r, int& id) {
    return {"Id", false, [&r, &id](const Json& j, const std::string& p) { return r.AnyInt(j, p, id); }};
}

// A member that must be present. The reader method passed as fn decides which JSON type is
// accepted and has to match the type of v, as AnyInt does for an int. As in IdField, v is held by
// reference and written only when the member is read.
template <class V, class Fn>
Member Req(const char* name, JsonFields& r, V& v, Fn fn) {
    return {name, true, [&r, &v, fn](const Json& j, const std::string& p) { return (r.*fn)(j, p, v); }};
}

// Upgrades are an array, not an object of named assets, so file order is kept and messages point
// to an entry by its index: a fault in the second one is reported under "UpgradeVariable[1]".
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
                 // AnyList takes the element reader as an extra argument, which does not fit the
                 // call Req makes, so list members are written out by hand.
                 return r.AnyList(j, p, u->upgradePrices, &JsonFields::AnyFloat);
             }},
            Req("increasePerLevel", r, u->increasePerLevel, &JsonFields::AnyFloat),
            Req("increaseOfIncrease", r, u->increaseOfIncrease, &JsonFields::AnyFloat),
        };
        // Members fills the fields according to their JSON types; the checks after it cover what a
        // type cannot say, and rely on the fields being filled by then.
        if (!r.Members((*it)[i], path, fields)) return false;
        if (u->UpgradeName.empty()) return r.Fail(path + ".UpgradeName", "a non-empty name");
        // -1, 1 and 10 pass; 0 and -2 are refused.
        if (u->UpgradeMaxLevel < -1 || u->UpgradeMaxLevel == 0)
            return r.Fail(path + ".UpgradeMaxLevel", "-1 (no limit) or a level of 1 or more");
        if (u->InitialPrice < 0) return r.Fail(path + ".InitialPrice", "a price of 0 or more");
        // The index goes into the path, so a negative third price of the first upgrade is reported
        // as "UpgradeVariable[0].upgradePrices[2]".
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
    // The list in the file replaces whatever colours the store started with instead of adding to
    // them. If a later colour is refused the list is left part filled, which does no harm because
    // Parse then drops the whole store.
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        Color c;
        if (!r.Rgb(v[i], content::IndexField(path, i), c)) return false;
        out.push_back(c);
    }
    return true;
}

// Fills the store section by section. The && chain stops at the first refusal, so one problem is
// reported at a time, and with two faults in different sections it is the one earlier in this
// chain, not the one earlier in the file.
bool Read(JsonFields& r, const Json& root, VariableStore& s) {
    if (!root.is_object()) return r.Fail("(top level)", "an object");
    static const std::set<std::string> kSections{"FloatVariable",   "IntVariable",   "BoolVariable",
                                                 "StringVariable",  "ClampVariable", "FloatListVariable",
                                                 "IntListVariable", "Materials",     "UpgradeVariable",
                                                 "settings",        "about"};
    // Runs before the sections are read, because they treat an absent name as fine: without this
    // loop "FloatVariables" would be skipped without a word and its values would be lost.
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
                                  // Materials has no Id here; its two required members fill the
                                  // two halves of one pair, a string and an int.
                                  return std::vector<Member>{
                                      Req("key", r, v.pair.first, &JsonFields::AnyString),
                                      Req("value", r, v.pair.second, &JsonFields::AnyInt)};
                              }) &&
           Upgrades(r, root, s.upgrades) &&
           [&] {
               // The text is checked to be a string but not stored; it is there for people who
               // open the file.
               auto about = root.find("about");
               return about == root.end() || about->is_string() || r.Fail("about", "a string");
           }() &&
           [&] {
               // The section as a whole may be missing, but once present it must hold
               // instagramAccount. Without soapColors the store keeps the colours it was
               // constructed with.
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
    return content::AssetFolder().Path(content::AssetFolder::kVariables);
}

// Turns text into a complete store or nothing: the store is local and returned only after Read
// accepts all of it, so a caller never sees a half-filled one. The file name serves messages only,
// no file is opened here. The error pointer may be null, and its target is written only on
// refusal.
std::optional<VariableStore> VariablesLoader::Parse(const std::string& text, const std::string& fileName,
                                                    std::string* error) {
    std::string problem;
    // The reader keeps the address of problem, and ParseContentJson gets the same string, so a
    // syntax error and a refused value both end up in the one message handed out below.
    JsonFields r(fileName, &problem, JsonFields::Names::Quoted);
    if (std::optional<Json> root = content::ParseContentJson(text, fileName, &problem)) {
        VariableStore store;
        if (Read(r, *root, store)) return store;
    }
    if (error) *error = problem;
    return std::nullopt;
}

// Reads and checks the file without falling back to the defaults, which lets Reload keep its
// present values when a file is refused. The error is set on both ways of failing, a file that
// cannot be read within the size limit and a text that is refused.
std::optional<VariableStore> VariablesLoader::LoadChecked(const std::string& path, std::string& error) {
    std::string text;
    const content::FileRead read = content::ReadBoundedFile(path, kMaxFileBytes, text);
    if (read != content::FileRead::Ok) {
        error = content::FileReadProblem(read, path);
        return std::nullopt;
    }
    return Parse(text, path, &error);
}

// Unlike LoadChecked this one yields a store even when the file is refused. The caller can tell
// the defaults from the file's values only through problem, which is left untouched on success and
// may be null.
VariableStore VariablesLoader::Load(const std::string& path, std::string* problem) {
    std::string error;
    if (auto store = LoadChecked(path, error)) return std::move(*store);
    LogError("Variables refused: " + error + "; using the built-in defaults");
    if (problem) *problem = error;
    return Defaults();
}

namespace {

// The Same overloads compare the values read from the file. Exact comparison of floats is right
// here: both sides come from parsing text, with no arithmetic between, so an unedited number gives
// equal values.
bool Same(const FloatVariable& a, const FloatVariable& b) {
    return a.Id == b.Id && a.Value == b.Value;
}
bool Same(const IntVariable& a, const IntVariable& b) {
    return a.Id == b.Id && a.Value == b.Value;
}
bool Same(const BoolVariable& a, const BoolVariable& b) {
    return a.Id == b.Id && a.Value == b.Value;
}
bool Same(const StringVariable& a, const StringVariable& b) {
    return a.Id == b.Id && a.Value == b.Value;
}
bool Same(const ClampVariable& a, const ClampVariable& b) {
    return a.Id == b.Id && a.MaxValue == b.MaxValue && a.MinValue == b.MinValue;
}
bool Same(const FloatListVariable& a, const FloatListVariable& b) {
    return a.Id == b.Id && a.Value == b.Value;
}
bool Same(const IntListVariable& a, const IntListVariable& b) {
    return a.Id == b.Id && a.Value == b.Value;
}
bool Same(const Materials& a, const Materials& b) {
    return a.pair == b.pair;
}
// Lists each field that Upgrades reads. A field added there has to be added here too, or an edit
// to it alone would count as no change and Reload would not pass it on.
bool Same(const UpgradeVariable& a, const UpgradeVariable& b) {
    return a.name == b.name && a.UpgradeName == b.UpgradeName && a.UpgradeMaxLevel == b.UpgradeMaxLevel &&
           a.InitialPrice == b.InitialPrice && a.InitialValue == b.InitialValue &&
           a.valueIncreasePerLevel == b.valueIncreasePerLevel && a.upgradePrices == b.upgradePrices &&
           a.increasePerLevel == b.increasePerLevel && a.increaseOfIncrease == b.increaseOfIncrease;
}

// Copies into `live` every asset of `after` that differs from `before` (or is new there).
template <class T>
void ApplyChanged(std::map<std::string, std::shared_ptr<T>>& live,
                  const std::map<std::string, std::shared_ptr<T>>& before,
                  const std::map<std::string, std::shared_ptr<T>>& after) {
    // What counts is whether the file changed, not whether the live value differs from it. If
    // sessionCurrency is 0 in both file versions and 120 in play, it stays 120; if playerSpeed
    // goes from 4 to 6 in the file, the live value becomes 6. An asset that is gone from the new
    // file is not visited and stays live.
    for (const auto& [name, asset] : after) {
        auto was = before.find(name);
        if (was != before.end() && Same(*was->second, *asset)) continue;
        // An existing asset is assigned in place, so code that holds a pointer to it sees the new
        // value. A new asset is inserted as a copy, since sharing the object with the file's store
        // would let changes in play alter the values later reloads compare with.
        auto it = live.find(name);
        if (it == live.end())
            live.emplace(name, std::make_shared<T>(*asset));
        else
            *it->second = *asset;
    }
}

// The same rule for the upgrades, which sit in a vector and so are matched by name, not by
// position: reordering them in the file changes nothing. Known ones are assigned in place and new
// ones are added at the end.
void ApplyChangedUpgrades(VariableStore& live, const VariableStore& before, const VariableStore& after) {
    // Returns the first upgrade of that name, or a null pointer. The returned pointer shares the
    // object in the list, so assigning through it changes the live upgrade itself.
    auto find = [](const std::vector<std::shared_ptr<UpgradeVariable>>& list, const std::string& name) {
        for (const auto& u : list)
            if (u->name == name) return u;
        return std::shared_ptr<UpgradeVariable>();
    };
    for (const auto& u : after.upgrades) {
        auto was = find(before.upgrades, u->name);
        if (was && Same(*was, *u)) continue;
        if (auto it = find(live.upgrades, u->name))
            *it = *u;
        else
            live.upgrades.push_back(std::make_shared<UpgradeVariable>(*u));
    }
}

// Goes through each part of the store in turn. A section added to Read needs its line here as
// well, or edits to it would have no effect until the next start.
void ApplyChanged(VariableStore& live, const VariableStore& before, const VariableStore& after) {
    ApplyChanged(live.floats, before.floats, after.floats);
    ApplyChanged(live.ints, before.ints, after.ints);
    ApplyChanged(live.bools, before.bools, after.bools);
    ApplyChanged(live.strings, before.strings, after.strings);
    ApplyChanged(live.clamps, before.clamps, after.clamps);
    ApplyChanged(live.floatLists, before.floatLists, after.floatLists);
    ApplyChanged(live.intLists, before.intLists, after.intLists);
    ApplyChanged(live.materials, before.materials, after.materials);
    ApplyChangedUpgrades(live, before, after);
    // The settings are plain values and not shared assets, but follow the same rule: only an edit
    // in the file replaces the live one.
    if (before.instagramAccount != after.instagramAccount) live.instagramAccount = after.instagramAccount;
    if (before.soapColors != after.soapColors) live.soapColors = after.soapColors;
}

}  // namespace

// Reads the file at the first call and returns the same store from then on, so changes made in
// play last. A refused file still gives a usable store, the defaults, and the reason is kept in
// refusal_.
VariableStore& RunVariables::Get() {
    if (store_) return *store_;
    std::string text;
    const content::FileRead read = content::ReadBoundedFile(path_, VariablesLoader::kMaxFileBytes, text);
    // Holds the reason if the read failed. If the read went well but the text is refused, Parse
    // overwrites it; on success it is not used.
    std::string error = content::FileReadProblem(read, path_);
    std::optional<VariableStore> live;
    if (read == content::FileRead::Ok) live = VariablesLoader::Parse(text, path_, &error);
    if (live) {
        store_ = std::move(*live);
        // Parsed a second time and not copied from the live store: the assets are held by shared
        // pointers, so a copy would share them, and each change in play would also change the
        // record of what the file said. The same text has just passed, so no error is asked for.
        fileValues_ = VariablesLoader::Parse(text, path_, nullptr);
    } else {
        LogError("Variables refused: " + error + "; using the built-in defaults");
        refusal_ = error;
        store_ = VariablesLoader::Defaults();
        // Again a separate set of objects. With the defaults as the record, a later Reload of a
        // repaired file applies just the values that differ from them.
        fileValues_ = VariablesLoader::Defaults();
    }
    return *store_;
}

// Brings edits of the file into the running game. Get comes first because it fills both the live
// store and the record of the file's values, even if nothing has asked for a variable yet.
bool RunVariables::Reload(std::string& error) {
    VariableStore& live = Get();
    std::optional<VariableStore> fresh = VariablesLoader::LoadChecked(path_, error);
    // A refused file changes nothing: live values, record and refusal_ stay as they were, and the
    // caller gets the reason in error.
    if (!fresh) return false;
    // Must come before the record is replaced, since it compares the old file values with the new
    // ones. If bandSpeed goes from 2 to 3, the live value is set now; a second Reload of the same
    // file finds 3 on both sides and leaves it alone.
    ApplyChanged(live, *fileValues_, *fresh);
    fileValues_ = std::move(fresh);
    refusal_.clear();
    return true;
}

// The built-in text passes through the same checks as a file, and each call makes new assets,
// which Get relies on when it calls this twice. It uses Parse and not Load, because Load falls
// back to this method.
VariableStore VariablesLoader::Defaults() {
    std::string error;
    if (auto store = Parse(kBuiltIn, "built-in variables", &error)) return std::move(*store);
    LogError("Variables: " + error);  // only a broken build gets here; the tests parse the defaults
    return {};
}

}  // namespace suds
