// MergeLayout: the designer values of the three merge scenes, read from assets/merge.json.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace suds::content {

struct MergeLayout {
    struct Upgrade {
        std::string name;
        float initialPrice = 10;
        float increasePerLevel = 5;
        float increaseOfIncrease = 0;
        int maxLevel = -1;  // -1: no limit
    };
    struct Clicker {
        float gameSpeed = 0.6f;         // seconds of one bounce
        std::vector<Color> ballColors;  // five, by level
        Upgrade addBall{"Ball", 10, 5, 0, -1};
        Upgrade mergeBall{"Merge", 5, 5, 0, -1};
        std::vector<float> bounceIncome{1, 3, 8, 20, 50};  // money per landing, by level
        int winLevel = 5;                                  // the ball level that wins a round, 2 to 5
        int startBalls = 2;                                // free level-one balls on a new round's board
    };
    struct Gate {
        int benchHolders = 8;
        int inGameHolders = 3;
        std::vector<Color> gateColors;  // five, by version
        Upgrade addGate{"Gate", 10, 5, 0, -1};
        int startGates = 2;  // free version-one gates on a new round's bench
        // The run through the placed gates: what a gate pays by version, and the run that wins.
        float runSpeed = 6;
        std::vector<float> gatePay{5, 12, 30, 70, 160};
        float winPay = 150;
    };
    struct Runner {
        int benchHolders = 6;
        float playerSpeed = 6;
        float platformMin = -2, platformMax = 2;
        float trackLength = 60;
        struct Obstacle {
            float x = 0, z = 0, width = 1;
            int strength = 6;  // the equipped weapon level that breaks it (1 to 6)
        };
        std::vector<Vec2> money;          // (x, z) of each pickup
        std::vector<Obstacle> obstacles;
        std::vector<float> coinValue{2, 3, 5, 8, 12, 18};  // money per pickup, by equipped metal level
        float finishPay = 25;  // money for reaching the end of the track
        std::vector<Color> weaponColors;  // six, by level
        std::vector<Color> metalColors;   // six, by level
        Upgrade addWeapon{"Weapon", 10, 5, 0, -1};
        Upgrade addMetal{"Metal", 10, 5, 0, -1};
    };

    Clicker clicker;
    Gate gate;
    Runner runner;
    // What the developer money button of each scene adds (developer runs only).
    float developerMoney = 100;

    static std::string DefaultPath();
    // The values in `text` (read from `fileName`); nothing, with `error` naming the file, the field
    // and what was expected, when it is refused.
    static std::optional<MergeLayout> Parse(const std::string& text, const std::string& fileName,
                                            std::string* error);
    // Reads and parses a file (at most 1 MB); nothing, logged, when it is missing or refused, with
    // `problem` (when given) set to the message.
    static std::optional<MergeLayout> Load(const std::string& path, std::string* problem = nullptr);
};

}  // namespace suds::content
