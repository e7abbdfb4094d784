// NormalGateController: the soap layer and growth by soap cuts.
#include "runner/NormalGateController.h"

namespace suds {

void NormalGateController::AssignGateModel() {
    GateController::AssignGateModel();
    if (GameObject* layer = soapLayer.Get()) layer->SetActive(isSoapGate);
}

void NormalGateController::OnGateSoapCut(GameObject* gateObject) {
    if (gateObject != gameObject()) return;
    BuffGateAmount(0, 1, false);
}

}  // namespace suds
