// GameScreens: the panel switches the game controller asks for, filled in by the panel manager.
#pragma once

#include "engine/StaticReset.h"

namespace suds {

// The game controller sits below the user interface and cannot name its panels. The panel manager
// fills these in when it wakes; until one has, no gameplay panel counts as current and the switches
// do nothing, exactly as in a scene without a panel manager.
struct GameScreens {
    using Query = bool (*)();
    using Switch = void (*)();

    // Whether the gameplay panel is the current panel: the sign that play is running.
    static inline Query isGamePlayActive = nullptr;
    // Show the level completed / game over panel over the current one (closing it, no history).
    static inline Switch showLevelCompleted = nullptr;
    static inline Switch showGameOver = nullptr;
    static inline StaticReset reset{[] {
        isGamePlayActive = nullptr;
        showLevelCompleted = showGameOver = nullptr;
    }};

    static bool IsGamePlayActive() { return isGamePlayActive && isGamePlayActive(); }
    static void ShowLevelCompleted() {
        if (showLevelCompleted) showLevelCompleted();
    }
    static void ShowGameOver() {
        if (showGameOver) showGameOver();
    }
};

}  // namespace suds
