// MergeLayout: a strict reader of the merge scenes' values file.
#include "content/MergeLayout.h"

#include <cmath>

#include "content/AssetFolder.h"
#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"

namespace suds::content {

namespace {
using json = JsonFields::json;

// A list of `count` (exactly, or at most -count when count < 0) lists of `n` numbers in lo..hi.
std::vector<std::vector<float>> Rows(JsonFields& r, const json& obj, const std::string& path,
                                     const std::string& key, int count, size_t n, float lo, float hi) {
    // An empty result can mean a field that gave nothing, a refused list or a list that really is
    // empty, so callers that need to tell these apart ask r.ok().
    std::vector<std::vector<float>> rows;
    const json* v = r.Field(obj, path, key);
    if (!v) return rows;
    const std::string where = JoinField(path, key);
    // The sign of `count` carries the mode: 5 demands five entries, while -100 accepts anything
    // from none to a hundred.
    const bool exact = count >= 0;
    const size_t most = static_cast<size_t>(exact ? count : -count);
    if (!v->is_array() || (exact && v->size() != most) || (!exact && v->size() > most)) {
        r.Fail(where, exact ? "a list of " + std::to_string(most) + " entries"
                            : "a list of at most " + std::to_string(most) + " entries");
        return rows;
    }
    for (size_t i = 0; i < v->size() && r.ok(); ++i) {
        std::vector<float> values(n);
        // One bad row throws away the rows already read, so a caller never works on the first half
        // of a list.
        if (!r.Numbers((*v)[i], IndexField(where, i), n, values.data(), lo, hi)) return {};
        rows.push_back(values);
    }
    return rows;
}

void Colors(JsonFields& r, const json& obj, const std::string& path, const std::string& key, int count,
            std::vector<Color>& out) {
    auto rows = Rows(r, obj, path, key, count, 3, 0, 1);
    // Without usable rows `out` stays untouched, which is how the palettes Parse fills in
    // beforehand survive as defaults.
    if (!r.ok() || rows.empty()) return;
    // `out` normally arrives holding default colours; without the clear, the file's colours would
    // be appended after them and the indices would still find the defaults.
    out.clear();
    for (auto& row : rows) out.emplace_back(row[0], row[1], row[2], 1);
}

void ReadUpgrade(JsonFields& r, const json& obj, const std::string& path, const std::string& key,
                 MergeLayout::Upgrade& out) {
    const json* u = r.Field(obj, path, key);
    if (!u) return;
    const std::string at = JoinField(path, key);
    // Keep this list in step with the reads below: a key added to one belongs in the other too.
    r.Known(*u, at, {"name", "initialPrice", "increasePerLevel", "increaseOfIncrease", "maxLevel"});
    r.Name(*u, at, "name", out.name, false);
    r.Float(*u, at, "initialPrice", 0, 1e9f, out.initialPrice);
    r.Float(*u, at, "increasePerLevel", 0, 1e9f, out.increasePerLevel);
    r.Float(*u, at, "increaseOfIncrease", 0, 1e9f, out.increaseOfIncrease);
    r.Int(*u, at, "maxLevel", -1, 100000, out.maxLevel);
}

// Every obstacle lies on the track and can be passed: by going round it, or, where it blocks the
// whole width, by breaking it with a weapon of its strength.
void CheckObstacles(JsonFields& r, const MergeLayout::Runner& run, const std::vector<float>& strengths) {
    // `strengths` runs parallel to `run.obstacles`, one entry for each obstacle in the same order,
    // so the two must be filled together. The loop stops at the first obstacle that fails.
    for (size_t i = 0; i < run.obstacles.size() && r.ok(); ++i) {
        const MergeLayout::Runner::Obstacle& o = run.obstacles[i];
        const std::string at = "runner.obstacles[" + std::to_string(i) + "]";
        // Rows applied one wide range, -10 to 500, to all four numbers of an obstacle, so the
        // narrower limit of each column is enforced here. The index in the reported path is the
        // number's position in the row.
        if (o.width <= 0 || o.width > 10) {
            r.Fail(at + "[2]", "a width above 0 and at most 10");
        } else if (o.z <= 0.5f || o.z >= run.trackLength) {
            // Both ends are excluded: on a track of 100, obstacles at 0.5 and at 100 are refused,
            // and one at 99 is accepted.
            r.Fail(at + "[1]", "a distance along the track, above 0.5 and below trackLength");
        } else if (strengths[i] < 1 || strengths[i] > 6 || strengths[i] != std::floor(strengths[i])) {
            // The test needs the number as written in the file: 2.5 differs from its floor 2 and
            // is refused, whereas the int stored in the obstacle is already cut to 2.
            r.Fail(at + "[3]", "a weapon level from 1 to 6");
        }
    }
}

std::vector<Color> Palette(std::initializer_list<Color> c) {
    return c;
}
}  // namespace

std::string MergeLayout::DefaultPath() {
    return AssetFolder().Path(AssetFolder::kMerge);
}

std::optional<MergeLayout> MergeLayout::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
    std::optional<json> parsed = ParseContentJson(text, fileName, error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    JsonFields r(fileName, error);
    // The reads below look fields up by name, so a top level that is a list or a plain number is
    // turned away first.
    if (!doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    r.Known(doc, "", {"about", "developerMoney", "clicker", "gate", "runner"});
    MergeLayout out;
    // Defaults go in before any field is read, and Colors replaces a palette only when the file
    // supplies a valid one.
    out.clicker.ballColors = Palette(
        {{0.95f, 0.95f, 0.95f}, {0.4f, 0.8f, 1}, {0.4f, 0.9f, 0.45f}, {1, 0.75f, 0.2f}, {0.9f, 0.3f, 0.6f}});
    // This copies the defaults before the clicker section is read, so ballColors given in the file
    // do not carry over to the gates.
    out.gate.gateColors = out.clicker.ballColors;
    out.runner.weaponColors = Palette({{0.75f, 0.75f, 0.8f},
                                       {0.4f, 0.8f, 1},
                                       {0.4f, 0.9f, 0.45f},
                                       {1, 0.75f, 0.2f},
                                       {0.9f, 0.3f, 0.6f},
                                       {0.6f, 0.35f, 0.95f}});
    out.runner.metalColors = Palette({{0.6f, 0.45f, 0.3f},
                                      {0.7f, 0.7f, 0.72f},
                                      {0.95f, 0.8f, 0.3f},
                                      {0.5f, 0.9f, 0.9f},
                                      {0.95f, 0.5f, 0.3f},
                                      {0.3f, 0.3f, 0.35f}});
    r.Float(doc, "", "developerMoney", 0, 1e9f, out.developerMoney);
    if (const json* c = r.Field(doc, "", "clicker")) {
        r.Known(*c, "clicker",
                {"gameSpeed", "ballColors", "addBall", "mergeBall", "bounceIncome", "winLevel", "startBalls"});
        r.Float(*c, "clicker", "gameSpeed", 0.05f, 10, out.clicker.gameSpeed);
        Colors(r, *c, "clicker", "ballColors", 5, out.clicker.ballColors);
        ReadUpgrade(r, *c, "clicker", "addBall", out.clicker.addBall);
        ReadUpgrade(r, *c, "clicker", "mergeBall", out.clicker.mergeBall);
        // A count of 1 means the file holds a list inside a list, such as [[1, 2, 3, 4, 5]], and
        // rows[0] is the inner one. Without a row the layout keeps the value it had.
        if (auto rows = Rows(r, *c, "clicker", "bounceIncome", 1, 5, 0, 1e6f); !rows.empty())
            out.clicker.bounceIncome = rows[0];
        // The upper bound equals the five entries that ballColors and bounceIncome hold; change
        // these sizes together.
        r.Int(*c, "clicker", "winLevel", 2, 5, out.clicker.winLevel);
        r.Int(*c, "clicker", "startBalls", 0, 10, out.clicker.startBalls);
    }
    if (const json* g = r.Field(doc, "", "gate")) {
        r.Known(*g, "gate",
                {"benchHolders", "inGameHolders", "gateColors", "addGate", "startGates", "runSpeed", "gatePay",
                 "winPay"});
        r.Int(*g, "gate", "benchHolders", 1, 12, out.gate.benchHolders);
        r.Int(*g, "gate", "inGameHolders", 0, 6, out.gate.inGameHolders);
        Colors(r, *g, "gate", "gateColors", 5, out.gate.gateColors);
        ReadUpgrade(r, *g, "gate", "addGate", out.gate.addGate);
        r.Int(*g, "gate", "startGates", 0, 12, out.gate.startGates);
        r.Float(*g, "gate", "runSpeed", 0.5f, 50, out.gate.runSpeed);
        if (auto rows = Rows(r, *g, "gate", "gatePay", 1, 5, 0, 1e6f); !rows.empty()) out.gate.gatePay = rows[0];
        r.Float(*g, "gate", "winPay", 1, 1e9f, out.gate.winPay);
        // This rule spans two fields, so it waits until both are read: 8 start gates pass their
        // own range of 0 to 12 but fail with 6 holders. The r.ok() guard keeps it from judging
        // values after an earlier failure.
        if (r.ok() && out.gate.startGates > out.gate.benchHolders)
            r.Fail("gate.startGates", "at most as many gates as benchHolders");
    }
    if (const json* u = r.Field(doc, "", "runner")) {
        r.Known(*u, "runner",
                {"benchHolders", "playerSpeed", "trackLength", "platformLimits", "money", "obstacles",
                 "weaponColors", "metalColors", "addWeapon", "addMetal", "coinValue", "finishPay"});
        r.Int(*u, "runner", "benchHolders", 1, 9, out.runner.benchHolders);
        r.Float(*u, "runner", "playerSpeed", 0.5f, 50, out.runner.playerSpeed);
        r.Float(*u, "runner", "trackLength", 20, 500, out.runner.trackLength);
        auto limits = Rows(r, *u, "runner", "platformLimits", 1, 2, -10, 10);
        if (!limits.empty()) {
            // Equal limits are refused as well, since they would leave a platform of no width. The
            // assignments below still run after a failure, but the check at the end of Parse
            // discards the result.
            if (limits[0][0] >= limits[0][1])
                r.Fail("runner.platformLimits[0]", "a lower limit below the upper one");
            out.runner.platformMin = limits[0][0];
            out.runner.platformMax = limits[0][1];
        }
        for (auto& m : Rows(r, *u, "runner", "money", -100, 2, -10, 500))
            out.runner.money.emplace_back(m[0], m[1]);
        // Keeps the unrounded strengths for CheckObstacles, because the cast to int in the loop
        // below loses the fraction.
        std::vector<float> strengths;
        // A row holds the distance along the track at [1], the width at [2] and the weapon level
        // at [3]. The shared upper bound of 500 matches the longest trackLength allowed.
        for (auto& o : Rows(r, *u, "runner", "obstacles", -100, 4, -10, 500)) {
            out.runner.obstacles.push_back({o[0], o[1], o[2], static_cast<int>(o[3])});
            strengths.push_back(o[3]);
        }
        if (auto rows = Rows(r, *u, "runner", "coinValue", 1, 6, 0, 1e6f); !rows.empty())
            out.runner.coinValue = rows[0];
        r.Float(*u, "runner", "finishPay", 0, 1e9f, out.runner.finishPay);
        Colors(r, *u, "runner", "weaponColors", 6, out.runner.weaponColors);
        Colors(r, *u, "runner", "metalColors", 6, out.runner.metalColors);
        ReadUpgrade(r, *u, "runner", "addWeapon", out.runner.addWeapon);
        ReadUpgrade(r, *u, "runner", "addMetal", out.runner.addMetal);
        // Must follow the trackLength read, since the obstacles' distances are measured against
        // it.
        CheckObstacles(r, out.runner, strengths);
    }
    // Reads go on filling `out` after a failure, so this single test is what stops a half-read
    // layout from reaching the caller.
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<MergeLayout> MergeLayout::Load(const std::string& path, std::string* problem) {
    // Parse is handed over as a function, so text loaded from a path meets the same checks as text
    // passed to Parse directly.
    return LoadDesignerFile(path, "The merge values", "the merge scene is not built", &MergeLayout::Parse,
                            problem);
}

}  // namespace suds::content
