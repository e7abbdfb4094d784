// NormalGateController: the soap layer and growth by soap cuts.
#include "runner/NormalGateController.h"

#include "cleaning/KnifeController.h"

namespace suds {

void NormalGateController::AssignGateModel() {
    GateController::AssignGateModel();
    if (GameObject* layer = soapLayer.Get()) layer->SetActive(isSoapGate);
}

// Subscribes while the gate is enabled; OnDisable removes the same pair, so a disabled gate no
// longer grows.
void NormalGateController::OnEnable() {
    GateController::OnEnable();
    KnifeController::OnGateSoapCut.Add(this, &NormalGateController::OnGateSoapCut);
}

void NormalGateController::OnDisable() {
    GateController::OnDisable();
    KnifeController::OnGateSoapCut.Remove(this, &NormalGateController::OnGateSoapCut);
}

void NormalGateController::OnGateSoapCut(GameObject* gateObject) {
    // The event reaches each subscribed gate, so a gate ignores cuts that belong to another.
    if (gateObject != gameObject()) return;
    // Three arguments select the timed overload; a cooldown of 0 asks for no waiting.
    BuffGateAmount(0, 1, false);
}

}  // namespace suds
