// LevelGenerator: a runner level from a difficulty and a seed. The road before the soap machine mixes
// soap, gates and obstacles; after it come shooter gates, runs of dirty dishes on one side at a time
// (the player who steers beside them cleans them) and the dirty field of the level end. Everything
// grows with the difficulty: length, gates, soap, obstacle health, soap gates, dishes, the field.
#include "content/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace suds::content {

namespace {

using json = nlohmann::json;

// splitmix64: small, and the same sequence on every platform and compiler.
class Draw {
public:
    explicit Draw(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
    }

private:
    uint64_t state_;
};

double Round1(double v) { return std::round(v * 10) / 10; }

constexpr double kLane = 1.1;        // the two side lanes
constexpr double kWallWidth = 1.6;   // an immune wall fills one lane
constexpr double kSlot = 7;        // room for one thing on the road before the machine
constexpr double kMachineLength = 18;
constexpr double kFieldZ = 2.5;

json Gate(double d, double x, const char* kind, int amount) {
    json g = {{"d", Round1(d)}, {"x", x}, {"kind", kind}, {"amount", amount}};
    return g;
}

json Side(double x, const char* kind, int amount) { return json{{"x", x}, {"kind", kind}, {"amount", amount}}; }

// The level file's layout: one line per item of a list, the way the authored files read.
std::string Format(const json& level) {
    std::string out = "{\n";
    bool first = true;
    for (const char* key : {"tutorial", "track", "gates", "doubleGates", "soapBlocks", "obstacles", "stackables",
                            "dishes", "machine", "end"}) {
        if (!level.contains(key)) continue;
        if (!first) out += ",\n";
        first = false;
        const json& v = level[key];
        out += "  \"" + std::string(key) + "\": ";
        if (std::string(key) == "track") {
            out += "{\n    \"points\": [\n";
            const json& points = v["points"];
            for (size_t i = 0; i < points.size(); ++i)
                out += "      " + points[i].dump() + (i + 1 < points.size() ? ",\n" : "\n");
            out += "    ],\n    \"width\": " + v["width"].dump() + ",\n    \"limits\": " + v["limits"].dump() +
                   "\n  }";
        } else if (v.is_array()) {
            out += "[\n";
            for (size_t i = 0; i < v.size(); ++i) out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += v.dump();
        }
    }
    return out + "\n}\n";
}

std::optional<LevelLayout>& Trial() {
    static std::optional<LevelLayout> trial;
    return trial;
}

}  // namespace

std::string LevelGenerator::Generate(int difficulty, uint64_t seed) {
    const int D = std::max(difficulty, 1);
    Draw draw(seed ^ (static_cast<uint64_t>(D) << 32));
    json level;
    level["tutorial"] = false;
    json gates = json::array(), doubles = json::array(), soap = json::array(), obstacles = json::array(),
         stackables = json::array(), dishes = json::array();

    const std::vector<const char*> cutKinds = {"CutRate", "CutPower", "CutArea", "CutLength"};
    const std::vector<const char*> shotKinds = {"FireRate", "Amount", "Range"};
    const auto goodAmount = [&] { return std::min(10 + 5 * draw.Below(5) + D / 2, 70); };
    const auto badAmount = [&] { return -(10 + 5 * draw.Below(4)); };
    const double redGateChance = std::min(0.12 + 0.01 * D, 0.35);
    const auto lane = [&] { return draw.Chance(0.5) ? -kLane : kLane; };

    // Before the machine: a fixed, growing count of each kind, shuffled into slots. A slot holds a
    // double gate, a red gate in the middle (a runner who never steers takes the red and misses the
    // blue), or up to two things on the two side lanes; there is soap on the middle lane at the start
    // and now and then, so even a runner who never steers pours a little.
    const int shotRows = std::min(1 + D / 8, 4);
    // Gates in all: one more a level up to Level 8, then one more every other level, up to 28.
    const int allGates = D <= 8 ? 4 + D : std::min(12 + (D - 8) / 2, 28);
    const int roadGates = std::max(allGates - 2 * shotRows - (D >= 3 ? 1 : 0) - 1, 2);
    const int soapCount = std::min(2 + D / 3, 12);
    const int obstacleCount = std::min(1 + D / 3, 12);
    const int soapLayers = std::min(3 + D / 8, 8);
    enum class Thing { BlueGate, RedGate, DoubleGate, Soap, Obstacle };
    std::vector<Thing> things;
    for (int i = 0; i < roadGates; ++i)
        things.push_back(draw.Chance(0.2) ? Thing::DoubleGate
                                          : draw.Chance(redGateChance) ? Thing::RedGate : Thing::BlueGate);
    for (int i = 1; i < soapCount; ++i) things.push_back(Thing::Soap);
    for (int i = 0; i < obstacleCount; ++i) things.push_back(Thing::Obstacle);
    for (size_t i = things.size(); i > 1; --i) std::swap(things[i - 1], things[static_cast<size_t>(draw.Below(static_cast<int>(i)))]);

    soap.push_back({{"d", 6.0}, {"x", 0}, {"layers", soapLayers}});
    const auto onLane = [](Thing t) { return t == Thing::BlueGate || t == Thing::Soap || t == Thing::Obstacle; };
    const auto place = [&](Thing t, double d, double x) {
        switch (t) {
            case Thing::Soap:
                soap.push_back({{"d", Round1(d)}, {"x", x}, {"layers", soapLayers}});
                break;
            case Thing::Obstacle:
                // Walls stand in the middle; a weak box with coins inside is worth steering to.
                if (D >= 4 && draw.Chance(0.3)) {
                    obstacles.push_back({{"d", Round1(d)}, {"x", 0}, {"immune", true}, {"width", kWallWidth}});
                } else if (draw.Chance(0.6)) {
                    obstacles.push_back({{"d", Round1(d)}, {"x", x == 0 ? lane() : x}, {"health", 1}, {"money", 6}});
                } else {
                    const int health = 1 + draw.Below(1 + D / 3);
                    obstacles.push_back(
                        {{"d", Round1(d)}, {"x", x}, {"health", health}, {"money", health <= 2 ? 3 : 0}});
                }
                break;
            case Thing::BlueGate: {
                const char* kind = draw.Chance(0.75) ? draw.Pick(cutKinds) : draw.Pick(shotKinds);
                json g = Gate(d, x, kind, goodAmount());
                if (D >= 6 && draw.Chance(0.2)) g["layers"] = 4 + D / 3;
                gates.push_back(g);
                break;
            }
            case Thing::RedGate:
                gates.push_back(Gate(d, 0, draw.Pick(cutKinds), badAmount()));
                break;
            case Thing::DoubleGate: {
                const bool leftGood = draw.Chance(0.5);
                json pair = {{"d", Round1(d)}, {"gates", json::array()}};
                pair["gates"].push_back(Side(-1.15, draw.Pick(cutKinds), leftGood ? goodAmount() : badAmount()));
                pair["gates"].push_back(Side(1.15, draw.Pick(cutKinds), leftGood ? badAmount() : goodAmount()));
                doubles.push_back(pair);
                break;
            }
        }
    };
    double d = 6 + kSlot;
    for (size_t i = 0; i < things.size(); d += kSlot) {
        const Thing t = things[i++];
        if (!onLane(t)) {
            place(t, d, 0);
            continue;
        }
        const double x = lane();
        if (i < things.size() && onLane(things[i]) && draw.Chance(0.75)) {
            place(t, d, x);
            place(things[i++], d, -x);
        } else {
            place(t, d, t == Thing::Soap && draw.Below(4) == 0 ? 0 : x);
        }
    }
    // A soap gate before the machine from the third level on, fed by a bar on its lane.
    if (D >= 3) {
        const double x = lane();
        d += 4;
        soap.push_back({{"d", Round1(d)}, {"x", x}, {"layers", soapLayers}});
        d += 5;
        gates.push_back(Gate(d, x, "FireRate", 10 + D / 2));
        gates.back()["soap"] = true;
    }
    const double machineD = Round1(d + 12);

    // After the machine: shooter gates, then runs of dishes with a stackable between them.
    d = machineD + kMachineLength + 8;
    const int shotGates = shotRows;
    // The runner leaves the machine in the middle: a red shooter gate waits there, blue ones beside it.
    for (int i = 0; i < shotGates; ++i, d += 8) {
        gates.push_back(Gate(d, 0, draw.Chance(0.5) ? "Range" : "FireRate", -(15 + std::min(D, 30) / 2)));
        d += 8;
        json pair = {{"d", Round1(d)}, {"gates", json::array()}};
        pair["gates"].push_back(Side(-1.3, draw.Pick(shotKinds), goodAmount()));
        pair["gates"].push_back(Side(1.3, draw.Pick(shotKinds), goodAmount()));
        doubles.push_back(pair);
    }
    const int dishCount = std::min(3 + D / 3, 14);
    const int cleaning = std::min(2 + D / 6, 8);
    const int topGlass = std::min(1 + D / 5, 4);
    const std::vector<const char*> dirts = {"dirt", "dirt_1", "both"};
    int side = draw.Chance(0.5) ? -1 : 1;
    for (int placed = 0; placed < dishCount;) {
        const int run = std::min(2 + draw.Below(2), dishCount - placed);
        for (int k = 0; k < run; ++k, ++placed, d += 4.5) {
            json dish = {{"d", Round1(d)}, {"side", side}};
            if (draw.Chance(0.5)) {
                dish["kind"] = "plate";
            } else {
                dish["kind"] = "glass";
                dish["glass"] = 1 + draw.Below(topGlass);
            }
            dish["dirt"] = draw.Pick(dirts);
            dish["cleaningCount"] = cleaning;
            dishes.push_back(dish);
        }
        stackables.push_back({{"d", Round1(d - 2)}, {"x", -side * kLane}, {"capacity", 5 + D / 2}});
        side = -side;
        d += 3;
    }

    // The last gate stands in the middle, so every runner meets the field there, where the blobs of
    // all its dispensers land on it.
    d += 2;
    gates.push_back(Gate(d, 0, "Amount", goodAmount()));

    json end = {{"d", Round1(d + 8)},
                {"rows", std::min(4 + D, 40)},
                {"startHealth", 3 + D},
                {"healthIncrease", 2 + D},
                {"increaseOfIncrease", D / 10},
                {"bigEvery", D >= 5 ? 4 : 0},
                {"bigExtraHealth", 10 + 5 * D},
                {"xAmount", 1.4},
                {"zAmount", kFieldZ},
                {"bigPrize", D >= 5},
                {"highscore", true}};
    const double trackEnd = std::ceil(d + 8 + end["rows"].get<int>() * kFieldZ + 12 + 8);

    // The road bends gently until well before the machine, which stands on a straight at x = 0.
    json points = json::array();
    double x = 0;
    for (double z = 0; z < trackEnd - 0.5; z += 20) {
        if (z > 0 && z < machineD - 60) x = std::clamp(x + 0.5 * (draw.Below(7) - 3), -2.0, 2.0);
        else x = 0;
        points.push_back({x, 0, z});
    }
    points.push_back({0, 0, trackEnd});

    level["track"] = {{"points", points}, {"width", 5}, {"limits", {-2.2, 2.2}}};
    level["gates"] = gates;
    level["doubleGates"] = doubles;
    level["soapBlocks"] = soap;
    level["obstacles"] = obstacles;
    level["stackables"] = stackables;
    level["dishes"] = dishes;
    level["machine"] = {{"d", machineD}, {"length", kMachineLength}, {"cupLbs", 150 + 2 * std::min(D, 40)}};
    level["end"] = end;
    return Format(level);
}

int LevelGenerator::FileCount(const AssetFolder& folder) {
    int n = 0;
    std::error_code ec;
    while (std::filesystem::exists(folder.Path(AssetFolder::LevelFile(n + 1)), ec)) ++n;
    return n;
}

std::optional<LevelLayout> LevelGenerator::LayoutPastTheFiles(int level, const AssetFolder& folder) {
    if (level <= FileCount(folder)) return std::nullopt;
    std::string error;
    const std::string name = "generated level " + std::to_string(level);
    std::optional<LevelLayout> layout =
        LevelLayout::Parse(Generate(level, static_cast<uint64_t>(level)), name, &error);
    if (!layout) LogError("LevelGenerator: " + error);
    return layout;
}

void LevelGenerator::SetTrialLayout(std::optional<LevelLayout> layout) { Trial() = std::move(layout); }

const std::optional<LevelLayout>& LevelGenerator::TrialLayout() { return Trial(); }

}  // namespace suds::content
