// AddObjectButtonController: buys one object of its template's kind onto the runner-merge bench.
#pragma once

#include "ui/UpgradeButtonController.h"

namespace suds {

class AddObjectButtonController : public ComponentT<AddObjectButtonController, UpgradeButtonController> {
public:
    static constexpr Color kEnabledColor{1, 1, 1, 1};
    static constexpr Color kDisabledColor{83.f / 255.f, 83.f / 255.f, 83.f / 255.f, 1};

    Ref<GameObject> objectTemplate;

    void OnEnable() override;
    void OnDisable() override;
    void CheckAvailability() override;
    void Upgrade() override;
};

}  // namespace suds
