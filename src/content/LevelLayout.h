// LevelLayout: one runner level's layout, read from a file in assets/levels/.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "runner/GateBuffType.h"

namespace suds::content {

// Positions along the track are `d` (distance from the start of the track's curve) and `x` (sideways,
// to the right of the curve).
struct LevelLayout {
    struct Gate {
        float d = 0, x = 0;
        GateBuffType kind = GateBuffType::FireRate;
        float amount = 0;
        int layers = 0;     // > 0: a layer gate whose value hides under that many hits of dirt
        bool soap = false;  // a soap gate: grows with every piece cut at it
    };
    // Gates side by side, of which the runner takes one.
    struct DoubleGate {
        float d = 0;
        std::vector<Gate> gates;  // their d is the pair's
    };
    struct Obstacle {
        float d = 0, x = 0;
        float health = 1;
        bool immune = false;
        int money = 0;  // collectables inside, each paying a fifth of the health
        float width = 1.2f;
    };
    struct Stackable {
        float d = 0, x = 0;
        int capacity = 5;
    };
    // The cleaning half of the level: soap bars on the track, dishes beside it, the soap machine.
    struct SoapBlock {
        float d = 0, x = 0;
        int layers = 3;
    };
    struct Dish {
        float d = 0;
        int side = 1;           // -1 left of the track, 1 right
        std::string kind;       // plate, glass
        int glass = 1;          // glass index 1..4 for a glass
        std::string dirt;       // dirt type
        int cleaningCount = 3;  // hits to clean it
    };
    // The soap machine stands on a straight stretch at x = 0 (the runner centres on it).
    struct Machine {
        bool present = false;
        float d = 0;         // its entry gate
        float length = 18;   // from the entry gate to its end point
        float cupLbs = 120;  // the cup's scale: pounds per cup value above the floor
    };
    struct End {
        float d = 0;  // where the field starts
        int rows = 6;
        int startHealth = 5;
        int healthIncrease = 5;
        int increaseOfIncrease = 0;
        int bigEvery = 0;  // every Nth row is one big obstacle; 0: none
        int bigExtraHealth = 0;
        float xAmount = 1.4f;
        float zAmount = 2.5f;
        bool bigPrize = false;
        bool highscore = true;
    };

    std::string file;
    bool tutorial = false;  // shows the drag-to-steer hints
    std::vector<Vec3> trackPoints;
    float trackWidth = 5;
    float minX = -2.2f, maxX = 2.2f;  // the platform limits of this track
    std::vector<Gate> gates;
    std::vector<DoubleGate> doubleGates;
    std::vector<Obstacle> obstacles;
    std::vector<Stackable> stackables;
    std::vector<SoapBlock> soapBlocks;
    std::vector<Dish> dishes;
    Machine machine;
    End end;

    // The file of runner level `number` (1-based): SUDS_ASSET_DIR/levels/level_NN.json.
    static std::string PathForLevel(int number);
    // The layout in `text` (read from `fileName`); nothing, with `error` naming the file, the field
    // and what was expected, when it is refused.
    static std::optional<LevelLayout> Parse(const std::string& text, const std::string& fileName,
                                            std::string* error);
    // Reads and parses a file (at most 1 MB); nothing, logged, when it is missing or refused, with
    // `problem` (when given) set to the message.
    static std::optional<LevelLayout> Load(const std::string& path, std::string* problem = nullptr);
};

}  // namespace suds::content
