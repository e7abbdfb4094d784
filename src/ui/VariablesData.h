// VariablesData: the variable assets the developer page offers, in list order.
#pragma once

#include <memory>
#include <vector>

#include "core/VariableAsset.h"
#include "core/VariableStore.h"
#include "engine/Component.h"

namespace suds {

class VariablesData : public ComponentT<VariablesData> {
public:
    // Shared with every component that reads them, so an edit is seen at once.
    std::vector<std::shared_ptr<VariableAsset>> Variables;

    // Every asset of `store` the page can edit: floats, ints, bools, strings, clamps, float lists,
    // int lists, then the upgrades; by name within a class, the upgrades in the designer's order.
    // Whatever the data file holds is listed, so new assets need no code here.
    static std::vector<std::shared_ptr<VariableAsset>> EditableAssets(const VariableStore& store);
};

}  // namespace suds
