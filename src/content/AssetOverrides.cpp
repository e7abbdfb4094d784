// AssetOverrides: parsing, locating and type-checking one-run changes of designer values.
#include "content/AssetOverrides.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

#include "content/AssetFolder.h"
#include "content/BoundedFile.h"
#include "content/FridgeLayout.h"
#include "content/IdleLayout.h"
#include "content/LevelLayout.h"
#include "content/MergeLayout.h"
#include "content/SoapRecipes.h"
#include "content/VariablesLoader.h"
#include "engine/Log.h"

namespace suds::content {

namespace {

using json = nlohmann::json;

constexpr const char* kVariablesFile = "variables";
constexpr std::string_view kLevelPrefix = "level_";
// Names as an override writes them, without .json. IsDataFile, PathOfFile and LoaderVerdict each
// know these names, so a new data file has to be added to all three.
constexpr const char* kDataFiles[] = {"fridge", "idle", "merge", "soaps"};

// The sections of variables.json whose members are assets keyed by name.
constexpr const char* kNamedSections[] = {"FloatVariable",   "IntVariable",   "BoolVariable",
                                          "StringVariable",  "ClampVariable", "FloatListVariable",
                                          "IntListVariable", "Materials"};

// Answers a reference to the one static pointer, so that Scope can both read and replace it. The
// pointer owns nothing; the list belongs to the Scope that installed it.
const std::vector<AssetOverride>*& Installed() {
    static const std::vector<AssetOverride>* installed = nullptr;
    return installed;
}

struct Step {
    std::string key;  // empty for an index step
    size_t index = 0;
};

// "a.b[2].c" as steps; false when a part is empty or an index is not a whole number.
bool ParsePath(std::string_view path, std::vector<Step>& steps) {
    // The path a.b[2].c becomes four steps: key a, key b, index 2, key c.
    steps.clear();
    size_t i = 0;
    // Running up to and including the path's length lets a trailing dot be seen: for "a." the last
    // round starts at 2, finds an empty part and refuses it. An empty path fails the same way.
    while (i <= path.size()) {
        const size_t end = std::min(path.find('.', i), path.size());
        std::string_view part = path.substr(i, end - i);
        const size_t bracket = std::min(part.find('['), part.size());
        if (bracket == 0) return false;  // every part starts with a key
        steps.push_back({std::string(part.substr(0, bracket)), 0});
        part.remove_prefix(bracket);
        while (!part.empty()) {
            const size_t close = part.find(']');
            // A close below 2 means empty brackets, since in [3] the closing one is at 2.
            if (part.front() != '[' || close == std::string_view::npos || close < 2) return false;
            size_t n = 0;
            const std::string_view digits = part.substr(1, close - 1);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // Reading must use up all the digits, so [2x] is refused, as are a sign and a number
            // too large for size_t.
            if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
            steps.push_back({"", n});
            part.remove_prefix(close + 1);
        }
        if (end == path.size()) break;
        i = end + 1;
    }
    return !steps.empty();
}

// Writes the first count steps back as a path, so an error can stop at the step that failed: three
// steps of a.b[2].c give a.b[2].
std::string StepsText(const std::vector<Step>& steps, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < steps.size(); ++i)
        out += steps[i].key.empty() ? "[" + std::to_string(steps[i].index) + "]"
                                    : (out.empty() ? "" : ".") + steps[i].key;
    return out;
}

bool IsDataFile(std::string_view name) {
    // Any name that continues after level_ counts as a level file, whether or not it exists; Check
    // finds that out when it opens the file.
    if (name.starts_with(kLevelPrefix) && name.size() > kLevelPrefix.size()) return true;
    for (const char* f : kDataFiles)
        if (name == f) return true;
    return false;
}

// The asset `name` of a variables document: a named member of a section, an upgrade by its name,
// or the settings object.
json* FindAsset(json& doc, const std::string& name) {
    if (!doc.is_object()) return nullptr;
    // The first match wins, in the order of the sections, then the upgrades, then the settings
    // object. A variable named settings in one of the sections would therefore hide that object.
    for (const char* section : kNamedSections) {
        auto s = doc.find(section);
        if (s == doc.end() || !s->is_object()) continue;
        if (auto a = s->find(name); a != s->end()) return &*a;
    }
    if (auto ups = doc.find("UpgradeVariable"); ups != doc.end() && ups->is_array())
        for (json& u : *ups) {
            if (!u.is_object()) continue;
            for (const char* key : {"name", "UpgradeName"})
                if (auto n = u.find(key); n != u.end() && n->is_string() && n->get<std::string>() == name)
                    return &u;
        }
    if (name == "settings")
        if (auto s = doc.find("settings"); s != doc.end() && s->is_object()) return &*s;
    return nullptr;
}

const char* KindName(const json& v) {
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "true or false";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a JSON list";
    if (v.is_object()) return "a JSON object";
    // Reached for a null field, which Convert refuses only when the typed text is not valid JSON.
    return "a value";
}

// The typed value as the field `current` wants it, or nothing.
std::optional<json> Convert(const json& current, const std::string& text) {
    // The last argument turns exceptions off; bad text gives a discarded value instead.
    json parsed = json::parse(text, nullptr, false);
    const bool good = !parsed.is_discarded();
    // A text field takes what was typed without needing quotes: Sale and "Sale" both store Sale,
    // and 80 stores the text 80.
    if (current.is_string()) return good && parsed.is_string() ? parsed : json(text);
    if (!good) return std::nullopt;
    if (current.is_null()) return parsed;
    // The JSON library has separate types for signed, unsigned and floating numbers, so numbers
    // are matched as one kind; comparing types would refuse 80 for a field holding 79.5. Other
    // values need the very same type.
    if (current.is_number() ? parsed.is_number() : parsed.type() == current.type()) return parsed;
    return std::nullopt;
}

// An empty assetsRoot means the shipped folder, by AssetFolder's constructor. FileOf lets no names
// but these and level names through, so the last line is for levels.
std::string PathOfFile(const std::string& file, const std::string& assetsRoot) {
    const AssetFolder folder(assetsRoot);
    if (file == kVariablesFile) return folder.Path(AssetFolder::kVariables);
    if (file == "fridge") return folder.Path(AssetFolder::kFridge);
    if (file == "idle") return folder.Path(AssetFolder::kIdle);
    if (file == "merge") return folder.Path(AssetFolder::kMerge);
    if (file == "soaps") return folder.Path(AssetFolder::kSoaps);
    return folder.Path(std::string(AssetFolder::kLevels) + "/" + file + ".json");
}

// Runs the file's own loader on `text`; its message when it refuses the file.
std::string LoaderVerdict(const std::string& file, const std::string& text, const std::string& path) {
    std::string error;
    bool ok = false;
    if (file == kVariablesFile) {
        ok = VariablesLoader::Parse(text, path, &error).has_value();
    } else if (file == "fridge") {
        ok = FridgeLayout::Parse(text, path, &error).has_value();
    } else if (file == "idle") {
        ok = IdleLayout::Parse(text, path, &error).has_value();
    } else if (file == "merge") {
        ok = MergeLayout::Parse(text, path, &error).has_value();
    } else if (file == "soaps") {
        ok = SoapRecipes::Parse(text, path, &error).has_value();
    } else {
        ok = LevelLayout::Parse(text, path, &error).has_value();
    }
    if (ok) return "";
    // An empty answer means accepted, so a loader that refuses without a message still needs some
    // text here.
    return error.empty() ? path + ": refused" : error;
}

}  // namespace

std::optional<AssetOverride> ParseAssetOverride(std::string_view text, std::string& error) {
    const std::string expected = " (NAME.FIELD=VALUE, e.g. CutRate.InitialPrice=80)";
    const size_t eq = text.find('=');
    const size_t dot = text.find('.');
    // The first dot must come before the first equals sign, which leaves the value free to hold
    // both: CutRate.InitialPrice=80.5 splits into CutRate, InitialPrice and 80.5. The errors have
    // no subject, so the caller has to put one in front.
    if (eq == std::string_view::npos || dot == std::string_view::npos || dot == 0 || dot > eq) {
        error = "is not a designer value" + expected;
        return std::nullopt;
    }
    AssetOverride o{std::string(text.substr(0, dot)), std::string(text.substr(dot + 1, eq - dot - 1)),
                    std::string(text.substr(eq + 1))};
    // The steps are only a check of the spelling and are dropped; ApplyOne parses the field again
    // when it has a document.
    std::vector<Step> steps;
    if (!ParsePath(o.field, steps)) {
        error = "has a field that is not keys and [indexes]" + expected;
        return std::nullopt;
    }
    if (o.value.empty()) {
        error = "has no value after '='" + expected;
        return std::nullopt;
    }
    return o;
}

// Remembers the list installed before and puts its own in place, so scopes nest and must end in
// reverse order. An inner scope's list replaces the outer one, not adds to it. The installed
// pointer is to this object's member, so the scope must stay where it is while active.
AssetOverrides::Scope::Scope(std::vector<AssetOverride> overrides)
    : overrides_(std::move(overrides)), previous_(Installed()) {
    Installed() = &overrides_;
}

AssetOverrides::Scope::~Scope() {
    Installed() = previous_;
}

// A name that is no data file is taken for a variable; if it is not one either, FindAsset comes up
// empty and ApplyOne reports it.
std::string AssetOverrides::FileOf(const AssetOverride& o) {
    return IsDataFile(o.name) ? o.name : kVariablesFile;
}

// Walks from the asset, or from the document's root for a data file, down to the field. The
// document is written only in the last step, so a failed override leaves it unchanged.
bool AssetOverrides::ApplyOne(json& doc, const AssetOverride& o, std::string& error) {
    const std::string file = FileOf(o) + ".json";
    json* at = &doc;
    if (FileOf(o) == kVariablesFile) {
        at = FindAsset(doc, o.name);
        if (!at) {
            error = "no designer value is named '" + o.name + "' (not a variable of " + file +
                    " nor a data file)";
            return false;
        }
    }
    std::vector<Step> steps;
    if (!ParsePath(o.field, steps)) {
        error = "bad field path '" + o.field + "'";
        return false;
    }
    const std::string owner = FileOf(o) == kVariablesFile ? o.name + " of " + file : file;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        json* next = nullptr;
        // A key fits only an object and an index only a list. Looking up with find matters,
        // because the subscript operator would add a missing key and a misspelt field would pass.
        if (!s.key.empty() && at->is_object()) {
            if (auto it = at->find(s.key); it != at->end()) next = &*it;
        } else if (s.key.empty() && at->is_array() && s.index < at->size()) {
            next = &(*at)[s.index];
        }
        if (!next) {
            error = owner + " has no field '" + StepsText(steps, i + 1) + "'";
            return false;
        }
        at = next;
    }
    std::optional<json> value = Convert(*at, o.value);
    if (!value) {
        error = "'" + o.field + "' of " + owner + " needs " + KindName(*at);
        return false;
    }
    *at = std::move(*value);
    return true;
}

void AssetOverrides::Apply(json& doc, const std::string& fileName) {
    const std::vector<AssetOverride>* installed = Installed();
    if (!installed || installed->empty() || doc.is_discarded()) return;
    // The bare name is what overrides are matched by: levels/level_03.json gives level_03.
    const std::string file = std::filesystem::path(fileName).stem().string();
    // Overrides run in list order, so the later of two on one field wins, and one that fails does
    // not stop the rest.
    for (const AssetOverride& o : *installed) {
        if (FileOf(o) != file) continue;
        if (std::string error; !ApplyOne(doc, o, error))
            LogError("Override " + o.Text() + " is left out: " + error);
    }
}

// Answers the first problem found, or an empty text when every override fits. Files are visited in
// order of name, not in the order the overrides were given.
std::string AssetOverrides::Check(const std::vector<AssetOverride>& overrides, const std::string& assetsRoot) {
    std::map<std::string, std::vector<const AssetOverride*>> byFile;
    for (const AssetOverride& o : overrides) byFile[FileOf(o)].push_back(&o);
    for (const auto& [file, list] : byFile) {
        // The loader judges all of a file's overrides together, so its refusal is reported under
        // the first of them.
        const std::string head = "--set " + list.front()->Text() + ": ";
        const std::string path = PathOfFile(file, assetsRoot);
        std::string text;
        if (ReadBoundedFile(path, kDesignerFileMaxBytes, text) != FileRead::Ok)
            return head + "there is no data file " + file + ".json to change";
        // A scratch copy, patched only to find which override fails and why. The loader below gets
        // the text as read from disk, so nothing is applied twice.
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) return head + file + ".json is not valid JSON";
        for (const AssetOverride* o : list) {
            if (std::string error; !ApplyOne(doc, *o, error)) return "--set " + o->Text() + ": " + error;
        }
        // The loader sees the patched document through the hook, as it will in the run.
        Scope scope(overrides);
        if (std::string verdict = LoaderVerdict(file, text, path); !verdict.empty()) return head + verdict;
    }
    return "";
}

}  // namespace suds::content
