// ModeScreens: the panel set of a further mode, with its way home, the end of a round and the
// developer's money button.
#pragma once

#include <functional>

#include "content/PanelSetBuilder.h"

namespace suds::content {

struct ModeScreens {
    PanelSetBuilder::Result set;
    Ref<TextLabel> resultText;  // on the level completed card: what the won round brought
    Ref<Button> nextButton;     // "ModeNext": the next round
    Ref<Button> homeButton;     // "ModeHome" on the gameplay panel: back to the main game

    // Builds the panel set, starting on the gameplay panel; NEXT on the completed card calls
    // `nextRound` (the panel's own next button, which leads to the organizing level, is hidden).
    static ModeScreens Build(VariableStore& variables, std::function<void()> nextRound);
    // The developer's "+amount" money button on the gameplay panel; only in a developer run.
    static void AddDeveloperMoney(Transform* hud, float amount, bool developer);
    // Reloads the scene being played: the next round of a mode that starts each round afresh.
    static void ReloadRound();
};

}  // namespace suds::content
