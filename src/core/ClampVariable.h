// ClampVariable: a shared pair of limits (MaxValue is kept first; nothing orders the two).
#pragma once

#include "core/VariableAsset.h"

namespace suds {

class ClampVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    float MaxValue = 0;
    float MinValue = 0;
};

}  // namespace suds
