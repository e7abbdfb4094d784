// IntVariable: one shared int.
#pragma once

#include "core/VariableAsset.h"

namespace suds {

class IntVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    int Value = 0;
};

}  // namespace suds
