// VariableAsset: base of the designer's shared data objects; carries the asset's own object name.
#pragma once

#include <string>

namespace suds {

// Variable assets are plain data shared by std::shared_ptr for the whole run; writers change the
// value in place and nothing is notified.
class VariableAsset {
public:
    VariableAsset() = default;
    explicit VariableAsset(std::string assetName) : name(std::move(assetName)) {}
    virtual ~VariableAsset() = default;

    // The asset's own name (not a designer value); one key of the game controller is formed from it.
    std::string name;
};

}  // namespace suds
