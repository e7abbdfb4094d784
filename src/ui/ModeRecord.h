// ModeRecord: the four further modes by scene, and each one's own stored progress (best result, rounds won).
#pragma once

#include <string>
#include <vector>

namespace suds {

// One further mode: where it is played and the keys its progress is kept under, apart from the
// main game's level and from every other mode.
struct GameMode {
    std::string scene;    // the scene name it loads with
    std::string picture;  // the picture of its card in the mode picker
    std::string bestKey;  // int: the best result of a won round, 0 before the first win
    std::string roundsKey;  // int: rounds won
    std::string resultName;  // what the best result counts ("stage", "ball level", ...)
};

class ModeRecord {
public:
    // The scene the main game starts from; every mode's way back leads there.
    static inline const std::string kMainGameScene = "Loading";
    static inline const std::string kArcadeIdle = "Arcade Idle";
    static inline const std::string kMergeClicker = "Merge Clicker";
    static inline const std::string kMergeGate = "Merge Gate";
    static inline const std::string kRunnerMerge = "Runner Merge";
    // The mode's own results never exceed this; a larger stored value is damaged data.
    static constexpr int kHighestResult = 100000;

    static const std::vector<GameMode>& Modes();
    // The mode played in `scene`, or null for the main game's scenes.
    static const GameMode* Find(const std::string& scene);
    static bool IsModeScene(const std::string& scene) { return Find(scene) != nullptr; }

    static int Best(const GameMode& mode);
    static int Rounds(const GameMode& mode);
    // The picker's line for the mode: "Best: stage 3", or "Not won yet".
    static std::string BestText(const GameMode& mode);

    // Books a won round of the mode played in `scene` with its result (the best keeps the larger),
    // in one save with whatever the caller has just written, then shows the level completed panel.
    // Does nothing, answering false, unless play is running in a mode scene.
    static bool RoundWon(const std::string& scene, int result);
    // Leaves the mode for the main game (no-op while a scene load is pending).
    static void BackToMainGame();
};

}  // namespace suds
