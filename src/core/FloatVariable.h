// FloatVariable: one shared float (currencies, speeds).
#pragma once

#include "core/VariableAsset.h"

namespace suds {

class FloatVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    float Value = 0;
};

}  // namespace suds
