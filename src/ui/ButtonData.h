// ButtonData: one button of the developer page's list; opens the form on the asset it stands for.
#pragma once

#include <memory>

#include "core/VariableAsset.h"
#include "engine/ui/Button.h"
#include "ui/SetVariables.h"

namespace suds {

class ButtonData : public ComponentT<ButtonData> {
public:
    // The form; set by the page, like the asset.
    Ref<suds::SetVariables> SetVariables;
    std::shared_ptr<VariableAsset> currentObject;
    Ref<Button> button;  // the button on the same object, taken when started

    void Start() override;
    // Fills the form with the asset's rows and opens it.
    void DataSender();
};

}  // namespace suds
