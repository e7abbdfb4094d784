// VariableStore: owns the run's variable assets by name; components hold shared references to them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BoolVariable.h"
#include "core/ClampVariable.h"
#include "core/FloatListVariable.h"
#include "core/FloatVariable.h"
#include "core/IntListVariable.h"
#include "core/IntVariable.h"
#include "engine/Math.h"
#include "core/Materials.h"
#include "core/StringVariable.h"
#include "core/UpgradeVariable.h"

namespace suds {

class VariableStore {
public:
    std::map<std::string, std::shared_ptr<FloatVariable>> floats;
    std::map<std::string, std::shared_ptr<IntVariable>> ints;
    std::map<std::string, std::shared_ptr<BoolVariable>> bools;
    std::map<std::string, std::shared_ptr<StringVariable>> strings;
    std::map<std::string, std::shared_ptr<ClampVariable>> clamps;
    std::map<std::string, std::shared_ptr<FloatListVariable>> floatLists;
    std::map<std::string, std::shared_ptr<IntListVariable>> intLists;
    std::map<std::string, std::shared_ptr<Materials>> materials;
    std::vector<std::shared_ptr<UpgradeVariable>> upgrades;  // in the designer's order

    // The studio's account name in the photo app (a setting, checked when the link is opened).
    std::string instagramAccount;
    // The soap colours by soap index (the knife level picks one); empty: the game's own list.
    std::vector<Color> soapColors;

    // The named asset. A name the data does not hold is logged and answered with a fresh asset
    // that is kept, so every component asking for it still shares one value.
    std::shared_ptr<FloatVariable> Float(const std::string& name) { return Get(floats, name, "float"); }
    std::shared_ptr<IntVariable> Int(const std::string& name) { return Get(ints, name, "int"); }
    std::shared_ptr<BoolVariable> Bool(const std::string& name) { return Get(bools, name, "bool"); }
    std::shared_ptr<StringVariable> String(const std::string& name) { return Get(strings, name, "string"); }
    std::shared_ptr<ClampVariable> Clamp(const std::string& name) { return Get(clamps, name, "clamp"); }
    std::shared_ptr<FloatListVariable> FloatList(const std::string& name) {
        return Get(floatLists, name, "float list");
    }
    std::shared_ptr<IntListVariable> IntList(const std::string& name) {
        return Get(intLists, name, "int list");
    }
    // The upgrade whose asset has that name, or null (logged).
    std::shared_ptr<UpgradeVariable> Upgrade(const std::string& name) const;

private:
    template <class T>
    static std::shared_ptr<T> Get(std::map<std::string, std::shared_ptr<T>>& map, const std::string& name,
                                  const char* kind) {
        auto it = map.find(name);
        if (it != map.end()) return it->second;
        Missing(kind, name);
        auto made = std::make_shared<T>(name);
        map.emplace(name, made);
        return made;
    }
    static void Missing(const char* kind, const std::string& name);
};

}  // namespace suds
