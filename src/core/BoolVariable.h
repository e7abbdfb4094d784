// BoolVariable: one shared bool.
#pragma once

#include "core/VariableAsset.h"

namespace suds {

class BoolVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    bool Value = false;
};

}  // namespace suds
