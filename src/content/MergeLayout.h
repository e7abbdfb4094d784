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
    };
    struct Gate {
        int benchHolders = 8;
        int inGameHolders = 3;
        std::vector<Color> gateColors;  // five, by version
        Upgrade addGate{"Gate", 10, 5, 0, -1};
    };
    struct Runner {
        int benchHolders = 6;
        float playerSpeed = 6;
        float platformMin = -2, platformMax = 2;
        float trackLength = 60;
        std::vector<Vec2> money;          // (x, z) of each pickup
        std::vector<Vec3> obstacles;      // (x, z, width) of each obstacle
        std::vector<Color> weaponColors;  // six, by level
        std::vector<Color> metalColors;   // six, by level
        Upgrade addWeapon{"Weapon", 10, 5, 0, -1};
        Upgrade addMetal{"Metal", 10, 5, 0, -1};
    };

    Clicker clicker;
    Gate gate;
    Runner runner;
    // What the developer money button of each scene adds.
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
