// NormalGateController: the ordinary gate; a soap gate also grows by one for every soap piece cut at it.
#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "runner/GateController.h"

namespace suds {

class NormalGateController : public ComponentT<NormalGateController, GateController> {
public:
    Ref<GameObject> soapLayer;  // shown on soap gates
    bool isSoapGate = false;
    // Kept for old content; nothing reads them.
    std::vector<std::string> layerGateSprites;
    Ref<Image> image;
    bool isGateImage = false;

    void AssignGateModel() override;
    void OnEnable() override;
    void OnDisable() override;
    // A knife cut a soap piece that belongs to `gateObject`: this gate grows by 1 (up to 200).
    void OnGateSoapCut(GameObject* gateObject);
};

}  // namespace suds
