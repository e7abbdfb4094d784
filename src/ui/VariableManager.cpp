// VariableManager: placement, the list of asset buttons and the page's own buttons.
#include "ui/VariableManager.h"

#include <typeinfo>

#include "core/BoolVariable.h"
#include "core/ClampVariable.h"
#include "core/Data.h"
#include "core/EventController.h"
#include "core/FloatListVariable.h"
#include "core/FloatVariable.h"
#include "core/GameController.h"
#include "core/IntListVariable.h"
#include "core/IntVariable.h"
#include "core/StringVariable.h"
#include "core/UpgradeVariable.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "ui/ButtonData.h"
#include "ui/GamePlayPanel.h"
#include "ui/ListLayout.h"
#include "ui/PanelManager.h"

namespace suds {

void VariableManager::Awake() {
    // With no upgrade panel set, or one that is not selected for the start panel, the page and the
    // form keep the position the scene gave them.
    if (UpgradePanel* panel = upgradePanel.Get(); panel && panel->isSelected(Panel::startPanel)) {
        transform()->SetLocalPosition(kRaisedPosition);
        if (SetVariables* form = setVaraible.Get()) form->transform()->SetLocalPosition(kRaisedPosition);
    }
}

void VariableManager::Start() {
    VariablesData* data = variablesData.Get();
    if (!data) {
        LogError("VariableManager: variablesData is not set; the page lists nothing");
        return;
    }
    // Checked once here because AddButton uses both references without testing them.
    if (!buttonPrefab || !content) {
        LogError("VariableManager: buttonPrefab or content is not set; the page lists nothing");
        return;
    }
    for (const auto& asset : data->Variables) AddButton(asset);
    // Runs after the loop so that the layout sees the full set of buttons, and only once.
    if (auto* layout = content->GetComponent<ListLayout>()) layout->Arrange();
}

void VariableManager::AddButton(const std::shared_ptr<VariableAsset>& asset) {
    if (!asset) {
        LogWarning("VariableManager: an empty entry in the list is skipped");
        return;
    }
    GameObject* obj = Instantiate(buttonPrefab.Get(), content->transform());
    obj->SetActive(true);
    if (auto* label = obj->GetComponentInChildren<TextLabel>()) label->text = asset->name;
    Transform* t = obj->transform();
    // The image is looked up by position while the label is found anywhere below the button, so
    // reordering the template's children can lose the icon but not the text. The count is tested
    // first because GetChild(1) needs two children.
    if (Image* icon = t->childCount() > 1 ? t->GetChild(1)->GetComponent<Image>() : nullptr) {
        icon->SetPicture(Icons(asset.get()));
    } else {
        LogWarning("VariableManager: the list button template has no image on its second child");
    }
    // A button without ButtonData still appears in the list with its name and icon; it just has no
    // asset or form to open.
    if (auto* data = obj->GetComponent<ButtonData>()) {
        data->currentObject = asset;
        data->SetVariables = setVaraible;
    } else {
        LogError("VariableManager: the list button template has no ButtonData; " + asset->name +
                 " cannot be opened");
    }
}

const std::string& VariableManager::Icons(const VariableAsset* asset) const {
    // Static because the function returns a reference, which must still be valid after the call.
    static const std::string kNone;
    if (!asset) return kNone;
    // typeid of the dereferenced pointer gives the object's own class, not a base. A class derived
    // from FloatVariable therefore gets no icon rather than floatIcon, and the order of the tests
    // below does not matter.
    const std::type_info& type = typeid(*asset);
    if (type == typeid(IntListVariable)) return intListIcon;
    if (type == typeid(FloatListVariable)) return floatListIcon;
    if (type == typeid(BoolVariable)) return boolIcon;
    if (type == typeid(ClampVariable)) return clampIcon;
    if (type == typeid(FloatVariable)) return floatIcon;
    if (type == typeid(IntVariable)) return integerIcon;
    if (type == typeid(StringVariable)) return stringIcon;
    if (type == typeid(UpgradeVariable)) return upgradeIcon;
    return kNone;
}

void VariableManager::StartGame() {
    // The gameplay panel is shown before the event goes out, and the page is deactivated last,
    // once both calls have been made.
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    EventController::SendLevelStartedEvent(Data::GetLevel());
    gameObject()->SetActive(false);
}

void VariableManager::RestartGame() {
    // The wipe comes before LoadNextLevel, otherwise the level could load with the old values. It
    // has already happened when the missing controller is reported below.
    GetPrefs().DeleteAll();
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    if (GameController* controller = GameController::instance.Get()) {
        controller->LoadNextLevel();
    } else {
        LogError(
            "VariableManager: no game controller in this scene; the stored values are wiped but no level "
            "loads");
    }
}

void VariableManager::Back() {
    gameObject()->SetActive(false);
}

}  // namespace suds
