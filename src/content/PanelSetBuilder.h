// PanelSetBuilder: builds the standard panel set of a runner or organizing scene, with its game controller.
#pragma once

#include "core/RunnerGameController.h"
#include "core/VariableStore.h"
#include "engine/Engine.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/RecordingPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StartPanel.h"
#include "ui/UpgradePanel.h"
#include "ui/VariableManager.h"

namespace suds::content {

// The layout is made for a 1080 × 1920 portrait canvas and scales to any window; every picture is
// a vector picture id or a coloured rounded rectangle.
class PanelSetBuilder {
public:
    // Per-scene designer switches of the panels.
    struct Options {
        // A scene that plays at once (no title screen) starts on the gameplay panel.
        bool startOnGamePlay = false;
        bool showRetryButton = true;
        bool showPauseButton = true;
        bool openLevelSlider = true;
        bool openLevelText = true;
        bool activateCollectable = true;
        bool activateSettingButton = true;
        // The developer page on the start panel: built, and its button shown, only when on.
        bool activateDeveloperPage = false;
        bool openLevelEndProgressSlider = true;
        bool passLevel = true;
        Panel::SidePanels upgradePanelShownPanels = Panel::startPanel;
        Panel::SidePanels recordingPanelShownPanels = Panel::gamePlayPanel;
    };

    struct Result {
        Ref<GameObject> canvas;
        Ref<GameObject> safeArea;  // every panel lives under it
        Ref<PanelManager> manager;
        Ref<RunnerGameController> controller;
        Ref<StartPanel> start;
        Ref<GamePlayPanel> gamePlay;
        Ref<LevelCompletedPanel> levelCompleted;
        Ref<GameOverPanel> gameOver;
        Ref<PausePanel> pause;
        Ref<SettingsPanel> settings;
        Ref<UpgradePanel> upgrade;
        Ref<RecordingPanel> recording;
        // With activateDeveloperPage only: the page (its form is setVaraible) and its restart button.
        Ref<VariableManager> developerPage;
        Ref<Button> developerRestartButton;
    };

    // Builds into the scene being loaded; the controller and the panels share `variables`' assets.
    static Result Build(VariableStore& variables, const Options& options);

    // Adds a rounded button with a label under `parent` (canvas units from the parent's centre).
    static Button* AddTextButton(Transform* parent, const std::string& name, const std::string& label,
                                 Vec2 position, Vec2 size, Color colour);
};

}  // namespace suds::content
