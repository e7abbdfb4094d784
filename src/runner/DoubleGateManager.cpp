// DoubleGateManager: folding the siblings of the gate taken.
#include "runner/DoubleGateManager.h"

#include "runner/GateController.h"

namespace suds {

void DoubleGateManager::Start() {
    Gates.clear();
    for (Transform* child : transform()->children()) Gates.emplace_back(child->gameObject());
}

void DoubleGateManager::DeactivateGates(GameObject* chosenGate) {
    auto gates = Gates;  // a folded gate may call back into this manager
    for (const auto& g : gates) {
        GameObject* obj = g.Get();
        if (!obj || obj == chosenGate) continue;
        if (auto* controller = obj->GetComponent<GateController>()) controller->DeactivateGate(false);
    }
}

}  // namespace suds
