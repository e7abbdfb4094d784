// IntListVariable: a shared list of ints.
#pragma once

#include <vector>

#include "core/VariableAsset.h"

namespace suds {

class IntListVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    std::vector<int> Value;
};

}  // namespace suds
