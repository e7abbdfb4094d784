// Materials: a named int pair asset that no code reads.
#pragma once

#include <string>
#include <utility>

#include "core/VariableAsset.h"

namespace suds {

class Materials : public VariableAsset {
public:
    using VariableAsset::VariableAsset;

    std::pair<std::string, int> pair;
};

}  // namespace suds
