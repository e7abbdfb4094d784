// VariableManager: the developer page; lists the variable assets and starts, restarts or leaves.
#pragma once

#include <memory>
#include <string>

#include "core/VariableAsset.h"
#include "engine/GameObject.h"
#include "ui/SetVariables.h"
#include "ui/UpgradePanel.h"
#include "ui/VariablesData.h"

namespace suds {

// Sits on the page's root object (the start panel's variableManager), which starts inactive: the
// list is built once, when the page is first opened, and kept across later openings.
class VariableManager : public ComponentT<VariableManager> {
public:
    Ref<VariablesData> variablesData;
    // When its flags show the upgrade buttons on the start panel, the page and the form move up
    // out of their way.
    Ref<UpgradePanel> upgradePanel;
    // One list button: a ButtonData, a text label among its children, an image on its second child.
    Ref<GameObject> buttonPrefab;
    Ref<GameObject> content;
    Ref<SetVariables> setVaraible;
    // Type icons: picture ids (see Image).
    std::string intListIcon;
    std::string floatListIcon;
    std::string boolIcon;
    std::string clampIcon;
    std::string floatIcon;
    std::string integerIcon;
    std::string stringIcon;
    std::string upgradeIcon;

    static inline const Vec3 kRaisedPosition{0, 250, 0};

    void Awake() override;
    void Start() override;

    // The icon of the asset's exact class; empty for any other class.
    const std::string& Icons(const VariableAsset* asset) const;

    // Shows the gameplay panel, reports the level as started and closes the page.
    void StartGame();
    // Wipes every stored value and goes on to the next level, which starts from first-run defaults.
    void RestartGame();
    void Back();

private:
    void AddButton(const std::shared_ptr<VariableAsset>& asset);
};

}  // namespace suds
