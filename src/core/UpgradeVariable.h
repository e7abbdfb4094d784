// UpgradeVariable: the designer's description of one purchasable upgrade.
#pragma once

#include <string>
#include <vector>

#include "core/VariableAsset.h"

namespace suds {

class UpgradeVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    // Stem of the two preference keys: UpgradeName + "Level" and UpgradeName + "Amount".
    std::string UpgradeName;
    int UpgradeMaxLevel = 0;  // -1: no limit
    float InitialPrice = 0;
    float InitialValue = 0;  // the stored amount written at first run
    float valueIncreasePerLevel = 0;
    std::vector<float> upgradePrices;
    float increasePerLevel = 0;
    float increaseOfIncrease = 0;
};

}  // namespace suds
