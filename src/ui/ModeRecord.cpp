// ModeRecord: the table of modes and the one place a mode's round is booked as won.
#include "ui/ModeRecord.h"

#include <algorithm>

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/GameScreens.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace suds {

// Keeps the mode table and books wins against it. Find looks a scene up, Best and Rounds read that
// mode's stored numbers, and RoundWon updates both, saves once, plays the win cue and switches the
// screen.
const std::vector<GameMode>& ModeRecord::Modes() {
    static const std::vector<GameMode> kModes = {
        {kArcadeIdle, "soap", "ArcadeIdleBest", "ArcadeIdleRounds", "stage"},
        {kMergeClicker, "circle", "MergeClickerBest", "MergeClickerRounds", "ball level"},
        {kMergeGate, "star", "MergeGateBest", "MergeGateRounds", "run paying"},
        {kRunnerMerge, "knife", "RunnerMergeBest", "RunnerMergeRounds", "run paying"},
    };
    return kModes;
}

const GameMode* ModeRecord::Find(const std::string& scene) {
    for (const GameMode& m : Modes())
        if (m.scene == scene) return &m;
    // Callers must expect null for a scene outside the table.
    return nullptr;
}

int ModeRecord::Best(const GameMode& mode) {
    return Data::GetStoredInt(mode.bestKey, 0, 0, kHighestResult);
}

int ModeRecord::Rounds(const GameMode& mode) {
    return Data::GetStoredInt(mode.roundsKey, 0, 0, kHighestResult);
}

std::string ModeRecord::BestText(const GameMode& mode) {
    const int best = Best(mode);
    if (best <= 0) return "Not won yet";
    return "Best: " + mode.resultName + " " + std::to_string(best);
}

bool ModeRecord::RoundWon(const std::string& scene, int result) {
    const GameMode* mode = Find(scene);
    if (!mode) {
        LogWarning("ModeRecord: " + scene + " is no mode; the win is not booked");
        return false;
    }
    // ShowLevelCompleted below makes another panel current, so a repeated call for the same round
    // ends here and is not counted twice.
    if (!GameScreens::IsGamePlayActive()) return false;
    PrefsStore& prefs = GetPrefs();
    const int bounded = std::clamp(result, 0, kHighestResult);
    // With 3 stored, a result of 2 changes nothing here, but the round still counts.
    if (bounded > Best(*mode)) prefs.SetInt(mode->bestKey, bounded);
    // The count stops at kHighestResult instead of growing past it.
    prefs.SetInt(mode->roundsKey, std::min(Rounds(*mode) + 1, kHighestResult));
    prefs.Save();
    AudioCues::Play(AudioCue::Win);
    GameScreens::ShowLevelCompleted();
    return true;
}

void ModeRecord::BackToMainGame() {
    SceneManager& scenes = GetScenes();
    if (!scenes.HasPendingLoad()) scenes.LoadScene(kMainGameScene);
}

}  // namespace suds
