// MergeLayout: a strict reader of the merge scenes' values file.
#include "content/MergeLayout.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "content/BoundedFile.h"
#include "engine/Log.h"

namespace suds::content {

namespace {
using nlohmann::json;
constexpr size_t kMaxBytes = 1 << 20;

std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Num(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

// Reads fields of JSON objects, remembering the first problem with its path.
class Reader {
public:
    Reader(const std::string& file, std::string* error) : file_(file), error_(error) {}
    bool ok() const { return ok_; }
    void Fail(const std::string& field, const std::string& expected) {
        if (ok_ && error_) *error_ = file_ + ": " + field + ": expected " + expected;
        ok_ = false;
    }
    const json* Field(const json& obj, const std::string& path, const std::string& key) {
        if (!ok_) return nullptr;
        if (!obj.is_object()) {
            Fail(path, "an object");
            return nullptr;
        }
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    void Int(const json& obj, const std::string& path, const std::string& key, int lo, int hi, int& out) {
        const json* v = Field(obj, path, key);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
            return Fail(Join(path, key),
                        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = v->get<int>();
    }
    void Float(const json& obj, const std::string& path, const std::string& key, float lo, float hi,
               float& out) {
        const json* v = Field(obj, path, key);
        if (!v) return;
        if (!v->is_number() || !(v->get<double>() >= lo && v->get<double>() <= hi))
            return Fail(Join(path, key), "a number from " + Num(lo) + " to " + Num(hi));
        out = v->get<float>();
    }
    void String(const json& obj, const std::string& path, const std::string& key, std::string& out) {
        const json* v = Field(obj, path, key);
        if (!v) return;
        if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().size() > 40)
            return Fail(Join(path, key), "a name of 1 to 40 characters");
        out = v->get<std::string>();
    }
    // A list of `count` (exactly, or from 1 to -count when count < 0) lists of `n` numbers in lo..hi.
    std::vector<std::vector<float>> Rows(const json& obj, const std::string& path, const std::string& key,
                                         int count, size_t n, float lo, float hi) {
        std::vector<std::vector<float>> rows;
        const json* v = Field(obj, path, key);
        if (!v) return rows;
        const std::string where = Join(path, key);
        const bool exact = count >= 0;
        const size_t most = static_cast<size_t>(exact ? count : -count);
        if (!v->is_array() || (exact && v->size() != most) || (!exact && v->size() > most)) {
            Fail(where, exact ? "a list of " + std::to_string(most) + " entries"
                              : "a list of at most " + std::to_string(most) + " entries");
            return rows;
        }
        for (size_t i = 0; i < v->size() && ok_; ++i) {
            const json& row = (*v)[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!row.is_array() || row.size() != n) {
                Fail(at, "a list of " + std::to_string(n) + " numbers");
                break;
            }
            std::vector<float> values;
            for (size_t k = 0; k < n; ++k) {
                if (!row[k].is_number() || !(row[k].get<double>() >= lo && row[k].get<double>() <= hi)) {
                    Fail(at + "[" + std::to_string(k) + "]", "a number from " + Num(lo) + " to " + Num(hi));
                    return {};
                }
                values.push_back(row[k].get<float>());
            }
            rows.push_back(values);
        }
        return ok_ ? rows : std::vector<std::vector<float>>{};
    }
    void Colors(const json& obj, const std::string& path, const std::string& key, int count,
                std::vector<Color>& out) {
        auto rows = Rows(obj, path, key, count, 3, 0, 1);
        if (!ok_ || rows.empty()) return;
        out.clear();
        for (auto& r : rows) out.emplace_back(r[0], r[1], r[2], 1);
    }
    void ReadUpgrade(const json& obj, const std::string& path, const std::string& key,
                     MergeLayout::Upgrade& out) {
        const json* u = Field(obj, path, key);
        if (!u) return;
        const std::string at = Join(path, key);
        String(*u, at, "name", out.name);
        Float(*u, at, "initialPrice", 0, 1e9f, out.initialPrice);
        Float(*u, at, "increasePerLevel", 0, 1e9f, out.increasePerLevel);
        Float(*u, at, "increaseOfIncrease", 0, 1e9f, out.increaseOfIncrease);
        Int(*u, at, "maxLevel", -1, 100000, out.maxLevel);
    }

private:
    std::string file_;
    std::string* error_;
    bool ok_ = true;
};

std::vector<Color> Palette(std::initializer_list<Color> c) {
    return c;
}
}  // namespace

std::string MergeLayout::DefaultPath() {
    return std::string(SUDS_ASSET_DIR) + "/merge.json";
}

std::optional<MergeLayout> MergeLayout::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
    json doc = json::parse(text, nullptr, false);
    Reader r(fileName, error);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    MergeLayout out;
    out.clicker.ballColors = Palette(
        {{0.95f, 0.95f, 0.95f}, {0.4f, 0.8f, 1}, {0.4f, 0.9f, 0.45f}, {1, 0.75f, 0.2f}, {0.9f, 0.3f, 0.6f}});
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
        r.Float(*c, "clicker", "gameSpeed", 0.05f, 10, out.clicker.gameSpeed);
        r.Colors(*c, "clicker", "ballColors", 5, out.clicker.ballColors);
        r.ReadUpgrade(*c, "clicker", "addBall", out.clicker.addBall);
        r.ReadUpgrade(*c, "clicker", "mergeBall", out.clicker.mergeBall);
    }
    if (const json* g = r.Field(doc, "", "gate")) {
        r.Int(*g, "gate", "benchHolders", 1, 12, out.gate.benchHolders);
        r.Int(*g, "gate", "inGameHolders", 0, 6, out.gate.inGameHolders);
        r.Colors(*g, "gate", "gateColors", 5, out.gate.gateColors);
        r.ReadUpgrade(*g, "gate", "addGate", out.gate.addGate);
    }
    if (const json* u = r.Field(doc, "", "runner")) {
        r.Int(*u, "runner", "benchHolders", 1, 9, out.runner.benchHolders);
        r.Float(*u, "runner", "playerSpeed", 0.5f, 50, out.runner.playerSpeed);
        r.Float(*u, "runner", "trackLength", 20, 500, out.runner.trackLength);
        auto limits = r.Rows(*u, "runner", "platformLimits", 1, 2, -10, 10);
        if (!limits.empty()) {
            if (limits[0][0] >= limits[0][1])
                r.Fail("runner.platformLimits[0]", "a lower limit below the upper one");
            out.runner.platformMin = limits[0][0];
            out.runner.platformMax = limits[0][1];
        }
        for (auto& m : r.Rows(*u, "runner", "money", -100, 2, -10, 500))
            out.runner.money.emplace_back(m[0], m[1]);
        for (auto& o : r.Rows(*u, "runner", "obstacles", -100, 3, -10, 500))
            out.runner.obstacles.emplace_back(o[0], o[1], o[2]);
        r.Colors(*u, "runner", "weaponColors", 6, out.runner.weaponColors);
        r.Colors(*u, "runner", "metalColors", 6, out.runner.metalColors);
        r.ReadUpgrade(*u, "runner", "addWeapon", out.runner.addWeapon);
        r.ReadUpgrade(*u, "runner", "addMetal", out.runner.addMetal);
        for (size_t i = 0; i < out.runner.obstacles.size() && r.ok(); ++i)
            if (out.runner.obstacles[i].z <= 0 || out.runner.obstacles[i].z > 10)
                r.Fail("runner.obstacles[" + std::to_string(i) + "][2]", "a width above 0 and at most 10");
    }
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<MergeLayout> MergeLayout::Load(const std::string& path) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kMaxBytes, text);
    if (read == FileRead::Unreadable || read == FileRead::ReadError) {
        LogError("The merge values " + path + " couldn't be read; the merge scene is not built.");
        return std::nullopt;
    }
    if (read == FileRead::TooLarge) {
        LogError(path + ": the file is larger than 1 MB; the merge scene is not built.");
        return std::nullopt;
    }
    std::string error;
    auto layout = Parse(text, path, &error);
    if (!layout) LogError(error + "; the merge scene is not built.");
    return layout;
}

}  // namespace suds::content
