// FloatListVariable: a shared list of floats.
#pragma once

#include <vector>

#include "core/VariableAsset.h"

namespace suds {

class FloatListVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    std::vector<float> Value;
};

}  // namespace suds
