// AssetOverrides: designer values changed for one run (NAME.FIELD=VALUE), patched into a data file's
// parsed JSON before its loader checks it, so an override passes the same checks as the file.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suds::content {

// One override. NAME is a data file without ".json" (level_03, fridge, idle, merge, soaps) or a
// variable asset of variables.json (an upgrade's name, a FloatVariable's name, "settings"); FIELD
// is a path inside it ("InitialPrice", "dishes[0].money", "upgradePrices[1]").
struct AssetOverride {
    std::string name;
    std::string field;
    std::string value;  // as typed: a number, true/false, text, or JSON for a list
    std::string Text() const { return name + "." + field + "=" + value; }
    bool operator==(const AssetOverride&) const = default;
};

// "NAME.FIELD=VALUE" split into its parts; nothing, with `error` saying why, when it has no name,
// no field, no '=' or a field path that does not read as keys and [indexes].
std::optional<AssetOverride> ParseAssetOverride(std::string_view text, std::string& error);

class AssetOverrides {
public:
    // The overrides every loader applies while the scope lives; the previous set comes back after.
    class Scope {
    public:
        explicit Scope(std::vector<AssetOverride> overrides);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::vector<AssetOverride> overrides_;
        const std::vector<AssetOverride>* previous_;
    };

    // The data file an override changes, without ".json": "variables" for a variable asset.
    static std::string FileOf(const AssetOverride& o);

    // Patches `doc`, parsed from `fileName`, with the installed overrides for that file. An override
    // that does not fit the document (checked beforehand by Check) is logged and left out. Loaders
    // call this between parsing a file and reading its fields.
    static void Apply(nlohmann::json& doc, const std::string& fileName);

    // Every override against the files of the asset folder `assetsRoot` (empty: the shipped one): the name and the field exist, the value has the
    // field's type, and the file's loader accepts the patched file. The first problem as one line
    // ("--set X.Y=Z: ..."); empty when all are good.
    static std::string Check(const std::vector<AssetOverride>& overrides, const std::string& assetsRoot = "");

    // Applies `o` to `doc` (the file `file`); false with `error` when the name or field is not
    // there or the value has another type than the field.
    static bool ApplyOne(nlohmann::json& doc, const AssetOverride& o, std::string& error);
};

}  // namespace suds::content
