// SoapParentController: holds the soap variants of one spot of the track and shows the one of the saved
// soap level.
#pragma once

#include "engine/Engine.h"

namespace suds {

class SoapParentController : public ComponentT<SoapParentController> {
public:
    int soapIndex = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnSoapInitiliaze();

private:
    void OnSoapUpraded(Color color, int index);
};

}  // namespace suds
