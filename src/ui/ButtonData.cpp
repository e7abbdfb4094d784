// ButtonData: the list button's click.
#include "ui/ButtonData.h"

#include "engine/Log.h"

namespace suds {

void ButtonData::Start() {
    button = GetComponent<Button>();
    if (!button) {
        LogError("ButtonData: " + name() + " has no Button; its asset cannot be opened");
        return;
    }
    // A run-time listener: the template carries none, so every copy wires exactly one.
    button->onClick.AddListener([this] { DataSender(); }, this);
}

void ButtonData::DataSender() {
    suds::SetVariables* form = SetVariables.Get();
    if (!form) {
        LogError("ButtonData: " + name() + " has no form to open");
        return;
    }
    form->Set(currentObject);
    form->gameObject()->SetActive(true);
}

}  // namespace suds
