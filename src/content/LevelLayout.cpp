// LevelLayout: a strict reader of the runner level files.
#include "content/LevelLayout.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/BoundedFile.h"
#include "engine/Log.h"

namespace suds::content {

namespace {
using nlohmann::json;
constexpr size_t kMaxBytes = 1 << 20;
constexpr float kFar = 10000;  // no track coordinate goes beyond this
constexpr size_t kMaxItems = 512;

struct KindName {
    const char* name;
    GateBuffType kind;
};
constexpr KindName kKinds[] = {
    {"Speed", GateBuffType::Speed},         {"Power", GateBuffType::Power},
    {"Range", GateBuffType::Range},         {"FireRate", GateBuffType::FireRate},
    {"Amount", GateBuffType::Amount},       {"CutRate", GateBuffType::CutRate},
    {"CutLength", GateBuffType::CutLength}, {"CutArea", GateBuffType::CutArea},
    {"CutPower", GateBuffType::CutPower},
};
constexpr const char* kKindList =
    "one of Speed, Power, Range, FireRate, Amount, CutRate, CutLength, CutArea, CutPower";

std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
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
    bool Fail(const std::string& field, const std::string& expected) {
        if (ok_ && error_) *error_ = file_ + ": " + field + ": expected " + expected;
        ok_ = false;
        return false;
    }
    const json* Field(const json& obj, const std::string& path, const char* key, bool required) {
        if (!ok_) return nullptr;
        if (!obj.is_object()) {
            Fail(path, "an object");
            return nullptr;
        }
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(Join(path, key), "a value (the field is missing)");
            return nullptr;
        }
        return &*it;
    }
    // A list of 0..kMaxItems entries (min..); null when absent or bad.
    const json* List(const json& obj, const std::string& path, const char* key, bool required,
                     size_t min = 0) {
        const json* v = Field(obj, path, key, required);
        if (!v) return nullptr;
        if (!v->is_array() || v->size() < min || v->size() > kMaxItems) {
            Fail(Join(path, key),
                 "a list of " + std::to_string(min) + " to " + std::to_string(kMaxItems) + " entries");
            return nullptr;
        }
        return v;
    }
    void Int(const json& obj, const std::string& path, const char* key, int lo, int hi, int& out,
             bool required = false) {
        const json* v = Field(obj, path, key, required);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Fail(Join(path, key), "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return;
        }
        out = v->get<int>();
    }
    void Float(const json& obj, const std::string& path, const char* key, float lo, float hi, float& out,
               bool required = false) {
        const json* v = Field(obj, path, key, required);
        if (!v) return;
        if (!v->is_number() || !(v->get<double>() >= lo && v->get<double>() <= hi)) {
            Fail(Join(path, key), "a number from " + Num(lo) + " to " + Num(hi));
            return;
        }
        out = v->get<float>();
    }
    void Bool(const json& obj, const std::string& path, const char* key, bool& out) {
        const json* v = Field(obj, path, key, false);
        if (!v) return;
        if (!v->is_boolean()) {
            Fail(Join(path, key), "true or false");
            return;
        }
        out = v->get<bool>();
    }
    void Point(const json& v, const std::string& path, Vec3& out) {
        if (!ok_) return;
        if (!v.is_array() || v.size() != 3) {
            Fail(path, "a list of 3 numbers");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            const json& e = v[static_cast<size_t>(i)];
            if (!e.is_number() || !(e.get<double>() >= -kFar && e.get<double>() <= kFar)) {
                Fail(Index(path, static_cast<size_t>(i)), "a number from " + Num(-kFar) + " to " + Num(kFar));
                return;
            }
            out[i] = e.get<float>();
        }
    }
    void Kind(const json& obj, const std::string& path, GateBuffType& out) {
        const json* v = Field(obj, path, "kind", true);
        if (!v) return;
        if (v->is_string())
            for (const KindName& k : kKinds)
                if (v->get<std::string>() == k.name) {
                    out = k.kind;
                    return;
                }
        Fail(Join(path, "kind"), kKindList);
    }
    void OneOf(const json& obj, const std::string& path, const char* key,
               std::initializer_list<const char*> names, std::string& out) {
        const json* v = Field(obj, path, key, false);
        if (!v) return;
        if (v->is_string())
            for (const char* n : names)
                if (v->get<std::string>() == n) {
                    out = n;
                    return;
                }
        std::string list;
        for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
        Fail(Join(path, key), "one of " + list);
    }

private:
    std::string file_;
    std::string* error_;
    bool ok_ = true;
};

void ReadTrack(Reader& r, const json& doc, LevelLayout& out) {
    const json* track = r.Field(doc, "", "track", true);
    if (!track) return;
    const json* points = r.List(*track, "track", "points", true, 2);
    if (points)
        for (size_t i = 0; i < points->size() && r.ok(); ++i) {
            Vec3 p{0, 0, 0};
            r.Point((*points)[i], Index("track.points", i), p);
            if (r.ok() && !out.trackPoints.empty() && glm::length(p - out.trackPoints.back()) < 0.5f)
                r.Fail(Index("track.points", i), "a point at least 0.5 from the one before it");
            out.trackPoints.push_back(p);
        }
    r.Float(*track, "track", "width", 2, 20, out.trackWidth);
    if (const json* limits = r.Field(*track, "track", "limits", false)) {
        if (!limits->is_array() || limits->size() != 2 || !(*limits)[0].is_number() ||
            !(*limits)[1].is_number() || (*limits)[0].get<double>() >= (*limits)[1].get<double>() ||
            (*limits)[0].get<double>() < -10 || (*limits)[1].get<double>() > 10) {
            r.Fail("track.limits", "[min, max] with -10 <= min < max <= 10");
            return;
        }
        out.minX = (*limits)[0].get<float>();
        out.maxX = (*limits)[1].get<float>();
    }
}

void ReadGate(Reader& r, const json& e, const std::string& path, bool withPlace, LevelLayout::Gate& g) {
    if (withPlace) r.Float(e, path, "d", 0, kFar, g.d, true);
    r.Float(e, path, "x", -10, 10, g.x, !withPlace);
    r.Kind(e, path, g.kind);
    r.Float(e, path, "amount", -1000, 1000, g.amount, true);
    r.Int(e, path, "layers", 0, 50, g.layers);
    r.Bool(e, path, "soap", g.soap);
    if (r.ok() && g.soap && g.layers > 0) r.Fail(Join(path, "soap"), "false on a gate with layers");
}

void ReadGates(Reader& r, const json& doc, LevelLayout& out) {
    if (const json* gates = r.List(doc, "", "gates", false))
        for (size_t i = 0; i < gates->size() && r.ok(); ++i) {
            LevelLayout::Gate g;
            ReadGate(r, (*gates)[i], Index("gates", i), true, g);
            out.gates.push_back(g);
        }
    if (const json* pairs = r.List(doc, "", "doubleGates", false))
        for (size_t i = 0; i < pairs->size() && r.ok(); ++i) {
            const std::string path = Index("doubleGates", i);
            LevelLayout::DoubleGate pair;
            r.Float((*pairs)[i], path, "d", 0, kFar, pair.d, true);
            const json* gates = r.List((*pairs)[i], path, "gates", true, 2);
            if (gates && gates->size() > 4) r.Fail(Join(path, "gates"), "a list of 2 to 4 gates");
            for (size_t k = 0; gates && k < gates->size() && r.ok(); ++k) {
                LevelLayout::Gate g;
                ReadGate(r, (*gates)[k], Index(Join(path, "gates"), k), false, g);
                g.d = pair.d;
                pair.gates.push_back(g);
            }
            out.doubleGates.push_back(pair);
        }
}

void ReadObstacles(Reader& r, const json& doc, LevelLayout& out) {
    if (const json* list = r.List(doc, "", "obstacles", false))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = Index("obstacles", i);
            LevelLayout::Obstacle o;
            r.Float((*list)[i], path, "d", 0, kFar, o.d, true);
            r.Float((*list)[i], path, "x", -10, 10, o.x, true);
            r.Float((*list)[i], path, "health", 1, 100000, o.health);
            r.Bool((*list)[i], path, "immune", o.immune);
            r.Int((*list)[i], path, "money", 0, 10, o.money);
            r.Float((*list)[i], path, "width", 0.3f, 10, o.width);
            out.obstacles.push_back(o);
        }
    if (const json* list = r.List(doc, "", "stackables", false))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = Index("stackables", i);
            LevelLayout::Stackable s;
            r.Float((*list)[i], path, "d", 0, kFar, s.d, true);
            r.Float((*list)[i], path, "x", -10, 10, s.x, true);
            r.Int((*list)[i], path, "capacity", 1, 100, s.capacity);
            out.stackables.push_back(s);
        }
}

void ReadCleaning(Reader& r, const json& doc, LevelLayout& out) {
    if (const json* list = r.List(doc, "", "soapBlocks", false))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = Index("soapBlocks", i);
            LevelLayout::SoapBlock s;
            r.Float((*list)[i], path, "d", 0, kFar, s.d, true);
            r.Float((*list)[i], path, "x", -10, 10, s.x, true);
            r.Int((*list)[i], path, "layers", 1, 20, s.layers);
            out.soapBlocks.push_back(s);
        }
    if (const json* list = r.List(doc, "", "dishes", false))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = Index("dishes", i);
            const json& e = (*list)[i];
            LevelLayout::Dish dish;
            r.Float(e, path, "d", 0, kFar, dish.d, true);
            r.Int(e, path, "side", -1, 1, dish.side);
            if (r.ok() && dish.side == 0) r.Fail(Join(path, "side"), "-1 (left) or 1 (right)");
            dish.kind = "plate";
            r.OneOf(e, path, "kind", {"plate", "glass"}, dish.kind);
            r.Int(e, path, "glass", 1, 4, dish.glass);
            dish.dirt = "dirt";
            r.OneOf(e, path, "dirt", {"alpha", "solid", "both", "dirt", "dirt_1"}, dish.dirt);
            r.Int(e, path, "cleaningCount", 1, 100, dish.cleaningCount);
            out.dishes.push_back(dish);
        }
    if (const json* m = r.Field(doc, "", "machine", false)) {
        out.machine.present = true;
        r.Float(*m, "machine", "d", 0, kFar, out.machine.d, true);
        r.Float(*m, "machine", "length", 14, 60, out.machine.length);
        r.Float(*m, "machine", "cupLbs", 1, 10000, out.machine.cupLbs);
    }
}

void ReadEnd(Reader& r, const json& doc, LevelLayout& out) {
    const json* e = r.Field(doc, "", "end", true);
    if (!e) return;
    LevelLayout::End& end = out.end;
    r.Float(*e, "end", "d", 0, kFar, end.d, true);
    r.Int(*e, "end", "rows", 1, 60, end.rows);
    r.Int(*e, "end", "startHealth", 1, 100000, end.startHealth);
    r.Int(*e, "end", "healthIncrease", 0, 100000, end.healthIncrease);
    r.Int(*e, "end", "increaseOfIncrease", 0, 10000, end.increaseOfIncrease);
    r.Int(*e, "end", "bigEvery", 0, 60, end.bigEvery);
    r.Int(*e, "end", "bigExtraHealth", 0, 100000, end.bigExtraHealth);
    r.Float(*e, "end", "xAmount", 0.5f, 5, end.xAmount);
    r.Float(*e, "end", "zAmount", 0.5f, 10, end.zAmount);
    r.Bool(*e, "end", "bigPrize", end.bigPrize);
    r.Bool(*e, "end", "highscore", end.highscore);
}

// Everything placed along the track lies on it, before the level end.
void CheckPlaces(Reader& r, LevelLayout& out, float trackLength) {
    if (!r.ok()) return;
    const float fieldLength = static_cast<float>(out.end.rows) * out.end.zAmount + 12;
    if (out.end.d + fieldLength > trackLength)
        r.Fail("end.d", "a start that leaves " + Num(fieldLength) + " of track for the field (the track is " +
                            Num(trackLength) + " long)");
    auto before = [&](float d, const std::string& path) {
        if (r.ok() && d >= out.end.d)
            r.Fail(path, "a place before the level end (end.d = " + Num(out.end.d) + ")");
    };
    for (size_t i = 0; i < out.gates.size(); ++i) before(out.gates[i].d, Index("gates", i) + ".d");
    for (size_t i = 0; i < out.doubleGates.size(); ++i)
        before(out.doubleGates[i].d, Index("doubleGates", i) + ".d");
    for (size_t i = 0; i < out.obstacles.size(); ++i)
        before(out.obstacles[i].d, Index("obstacles", i) + ".d");
    for (size_t i = 0; i < out.dishes.size(); ++i) before(out.dishes[i].d, Index("dishes", i) + ".d");
    for (size_t i = 0; i < out.stackables.size(); ++i)
        before(out.stackables[i].d, Index("stackables", i) + ".d");
    if (out.machine.present) before(out.machine.d + out.machine.length, "machine.d");
}

// The machine centres the runner on x = 0 and lays its shelf out in world x: from a little before the
// machine on, the track runs straight along z at x = 0. A curve's piece depends on the point before it,
// so that one counts too.
void CheckMachineStraight(Reader& r, const LevelLayout& out) {
    if (!r.ok() || !out.machine.present) return;
    constexpr float kLeadIn = 10;
    float along = 0;
    size_t first = out.trackPoints.size();
    for (size_t i = 0; i < out.trackPoints.size(); ++i) {
        if (i > 0) along += glm::length(out.trackPoints[i] - out.trackPoints[i - 1]);
        if (along >= out.machine.d - kLeadIn) {
            first = i > 0 ? i - 1 : 0;
            break;
        }
    }
    for (size_t i = first; i < out.trackPoints.size(); ++i) {
        const Vec3& p = out.trackPoints[i];
        if (std::fabs(p.x) > 1e-3f || std::fabs(p.y) > 1e-3f ||
            (i > first && p.z <= out.trackPoints[i - 1].z)) {
            r.Fail(Index("track.points", i),
                   "a point on the straight x = 0, y = 0 running towards +z (the machine at machine.d = " +
                       Num(out.machine.d) + " stands on it from " + Num(kLeadIn) + " before)");
            return;
        }
    }
}

// Arc length of the polyline through the control points: the curve is at least this long.
float PolylineLength(const std::vector<Vec3>& points) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
    return length;
}
}  // namespace

std::string LevelLayout::PathForLevel(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", number);
    return std::string(SUDS_ASSET_DIR) + "/levels/" + name;
}

std::optional<LevelLayout> LevelLayout::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
    json doc = json::parse(text, nullptr, false);
    Reader r(fileName, error);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    LevelLayout out;
    out.file = fileName;
    r.Bool(doc, "", "tutorial", out.tutorial);
    ReadTrack(r, doc, out);
    ReadGates(r, doc, out);
    ReadObstacles(r, doc, out);
    ReadCleaning(r, doc, out);
    ReadEnd(r, doc, out);
    CheckPlaces(r, out, PolylineLength(out.trackPoints));
    CheckMachineStraight(r, out);
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<LevelLayout> LevelLayout::Load(const std::string& path) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kMaxBytes, text);
    if (read == FileRead::Unreadable || read == FileRead::ReadError) {
        LogError("The level file " + path + " couldn't be read; the level is not built.");
        return std::nullopt;
    }
    if (read == FileRead::TooLarge) {
        LogError(path + ": the file is larger than 1 MB; the level is not built.");
        return std::nullopt;
    }
    std::string error;
    auto layout = Parse(text, path, &error);
    if (!layout) LogError(error + "; the level is not built.");
    return layout;
}

}  // namespace suds::content
