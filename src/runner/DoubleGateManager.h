// DoubleGateManager: gates side by side that are alternatives: taking one folds the others away.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace suds {

class DoubleGateManager : public ComponentT<DoubleGateManager> {
public:
    // Every child, in child order, once the manager has started.
    std::vector<Ref<GameObject>> Gates;

    void Start() override;
    // Folds every gate but `chosenGate`, without particles, sound or vibration.
    void DeactivateGates(GameObject* chosenGate);
};

}  // namespace suds
