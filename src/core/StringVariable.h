// StringVariable: one shared string.
#pragma once

#include <string>

#include "core/VariableAsset.h"

namespace suds {

class StringVariable : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    int Id = 0;
    std::string Value;
};

}  // namespace suds
