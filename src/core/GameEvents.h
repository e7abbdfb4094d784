// GameEvents: events that folders above core raise and core (or the ui) hears.
#pragma once

#include "engine/Event.h"

namespace suds {

// The game controller listens to buttons of the panels and of the fridge level, and the gameplay
// panel to the idle player; the listener sits below the raiser, so it cannot name the raising class.
// The events live here instead, and each raising class keeps its own name for its event through a
// reference member (`static inline Event<>& NextButton = GameEvents::FillNextButton;`), so callers
// write `FillManager::NextButton` as always.
struct GameEvents {
    // IncomeIncremental::OnIncomeIncrementalUpgraded: the income upgrade was bought.
    static inline Event<> IncomeIncrementalUpgraded;
    // PanelManager::OnPanelsInitialized: every panel is initialized and hidden.
    static inline Event<> PanelsInitialized;
    // GamePlayPanel::OnLevelRestart: the retry button was pressed.
    static inline Event<> LevelRestart;
    // GameOverPanel::OnRestartButtonPressed.
    static inline Event<> GameOverRestartButtonPressed;
    // LevelCompletedPanel::OnNextLevelButtonPressed.
    static inline Event<> NextLevelButtonPressed;
    // DrawerController::OnNextButtonPressed: a drawer closed by the next button has shut.
    static inline Event<> DrawerNextButtonPressed;
    // FillManager::NextButton: the next button was pressed with no drawer open.
    static inline Event<> FillNextButton;
    // IdlePlayerController::OnIdlePlayerActive: the idle player took control as the gameplay panel
    // showed; the gameplay panel shows its joystick.
    static inline Event<> IdlePlayerActive;
};

}  // namespace suds
