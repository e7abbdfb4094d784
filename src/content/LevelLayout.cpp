// LevelLayout: a strict reader of the runner level files.
#include "content/LevelLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/AssetFolder.h"
#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"

namespace suds::content {

namespace {
using nlohmann::json;
constexpr float kFar = 10000;  // no track coordinate goes beyond this
constexpr size_t kMaxItems = 512;
constexpr float kStartClearance = 0.5f;  // where the runner stands when the level starts

// The file's spelling of each gate kind. kKindList repeats these names by hand for the error text,
// so a kind added here must be added there too, or the message will leave out a name that the
// reader accepts.
constexpr NamedValue<GateBuffType> kKinds[] = {
    {"Speed", GateBuffType::Speed},         {"Power", GateBuffType::Power},
    {"Range", GateBuffType::Range},         {"FireRate", GateBuffType::FireRate},
    {"Amount", GateBuffType::Amount},       {"CutRate", GateBuffType::CutRate},
    {"CutLength", GateBuffType::CutLength}, {"CutArea", GateBuffType::CutArea},
    {"CutPower", GateBuffType::CutPower},
};
constexpr const char* kKindList =
    "one of Speed, Power, Range, FireRate, Amount, CutRate, CutLength, CutArea, CutPower";

using Reader = JsonFields;

void ReadTrack(Reader& r, const json& doc, LevelLayout& out) {
    const json* track = r.Field(doc, "", "track", true);
    if (!track) return;
    r.Known(*track, "track", {"points", "width", "limits"});
    const json* points = r.List(*track, "track", "points", true, 2, kMaxItems);
    if (points)
        for (size_t i = 0; i < points->size() && r.ok(); ++i) {
            Vec3 p{0, 0, 0};
            r.Numbers((*points)[i], IndexField("track.points", i), 3, &p.x, -kFar, kFar);
            if (r.ok() && !out.trackPoints.empty() && glm::length(p - out.trackPoints.back()) < 0.5f)
                r.Fail(IndexField("track.points", i), "a point at least 0.5 from the one before it");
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
    if (withPlace)
        r.Known(e, path, {"d", "x", "kind", "amount", "layers", "soap"});
    else
        r.Known(e, path, {"x", "kind", "amount", "layers", "soap"});
    if (withPlace) r.Float(e, path, "d", 0, kFar, g.d, true);
    r.Float(e, path, "x", -10, 10, g.x, !withPlace);
    r.Choice(e, path, "kind", true, kKinds, kKindList, g.kind);
    r.Float(e, path, "amount", -1000, 1000, g.amount, true);
    r.Int(e, path, "layers", 0, 50, g.layers);
    r.Bool(e, path, "soap", g.soap);
    if (r.ok() && g.soap && g.layers > 0) r.Fail(JoinField(path, "soap"), "false on a gate with layers");
}

void ReadGates(Reader& r, const json& doc, LevelLayout& out) {
    if (const json* gates = r.List(doc, "", "gates", false, 0, kMaxItems))
        for (size_t i = 0; i < gates->size() && r.ok(); ++i) {
            LevelLayout::Gate g;
            ReadGate(r, (*gates)[i], IndexField("gates", i), true, g);
            out.gates.push_back(g);
        }
    if (const json* pairs = r.List(doc, "", "doubleGates", false, 0, kMaxItems))
        for (size_t i = 0; i < pairs->size() && r.ok(); ++i) {
            const std::string path = IndexField("doubleGates", i);
            LevelLayout::DoubleGate pair;
            r.Known((*pairs)[i], path, {"d", "gates"});
            r.Float((*pairs)[i], path, "d", 0, kFar, pair.d, true);
            const json* gates = r.List((*pairs)[i], path, "gates", true, 2, kMaxItems);
            if (gates && gates->size() > 4) r.Fail(JoinField(path, "gates"), "a list of 2 to 4 gates");
            for (size_t k = 0; gates && k < gates->size() && r.ok(); ++k) {
                LevelLayout::Gate g;
                ReadGate(r, (*gates)[k], IndexField(JoinField(path, "gates"), k), false, g);
                g.d = pair.d;
                pair.gates.push_back(g);
            }
            out.doubleGates.push_back(pair);
        }
}

void ReadObstacles(Reader& r, const json& doc, LevelLayout& out) {
    if (const json* list = r.List(doc, "", "obstacles", false, 0, kMaxItems))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = IndexField("obstacles", i);
            LevelLayout::Obstacle o;
            r.Known((*list)[i], path, {"d", "x", "health", "immune", "money", "width"});
            r.Float((*list)[i], path, "d", 0, kFar, o.d, true);
            // The runner stands at the start of the track: something there would hit it before
            // the level begins.
            if (r.ok() && o.d <= kStartClearance)
                r.Fail(JoinField(path, "d"),
                       "a distance above " + NumberText(kStartClearance) + " (the runner starts at 0)");
            r.Float((*list)[i], path, "x", -10, 10, o.x, true);
            r.Float((*list)[i], path, "health", 1, 100000, o.health);
            r.Bool((*list)[i], path, "immune", o.immune);
            r.Int((*list)[i], path, "money", 0, 10, o.money);
            r.Float((*list)[i], path, "width", 0.3f, 10, o.width);
            out.obstacles.push_back(o);
        }
    if (const json* list = r.List(doc, "", "stackables", false, 0, kMaxItems))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = IndexField("stackables", i);
            LevelLayout::Stackable s;
            r.Known((*list)[i], path, {"d", "x", "capacity"});
            r.Float((*list)[i], path, "d", 0, kFar, s.d, true);
            r.Float((*list)[i], path, "x", -10, 10, s.x, true);
            r.Int((*list)[i], path, "capacity", 1, 100, s.capacity);
            out.stackables.push_back(s);
        }
}

void ReadCleaning(Reader& r, const json& doc, LevelLayout& out) {
    if (const json* list = r.List(doc, "", "soapBlocks", false, 0, kMaxItems))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = IndexField("soapBlocks", i);
            LevelLayout::SoapBlock s;
            r.Known((*list)[i], path, {"d", "x", "layers"});
            r.Float((*list)[i], path, "d", 0, kFar, s.d, true);
            r.Float((*list)[i], path, "x", -10, 10, s.x, true);
            r.Int((*list)[i], path, "layers", 1, 20, s.layers);
            out.soapBlocks.push_back(s);
        }
    if (const json* list = r.List(doc, "", "dishes", false, 0, kMaxItems))
        for (size_t i = 0; i < list->size() && r.ok(); ++i) {
            const std::string path = IndexField("dishes", i);
            const json& e = (*list)[i];
            LevelLayout::Dish dish;
            r.Known(e, path, {"d", "side", "kind", "glass", "dirt", "cleaningCount"});
            r.Float(e, path, "d", 0, kFar, dish.d, true);
            r.Int(e, path, "side", -1, 1, dish.side);
            if (r.ok() && dish.side == 0) r.Fail(JoinField(path, "side"), "-1 (left) or 1 (right)");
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
        r.Known(*m, "machine", {"d", "length", "cupLbs"});
        r.Float(*m, "machine", "d", 0, kFar, out.machine.d, true);
        r.Float(*m, "machine", "length", 14, 60, out.machine.length);
        r.Float(*m, "machine", "cupLbs", 1, 10000, out.machine.cupLbs);
    }
}

void ReadEnd(Reader& r, const json& doc, LevelLayout& out) {
    const json* e = r.Field(doc, "", "end", true);
    if (!e) return;
    LevelLayout::End& end = out.end;
    r.Known(*e, "end",
            {"d", "rows", "startHealth", "healthIncrease", "increaseOfIncrease", "bigEvery", "bigExtraHealth",
             "xAmount", "zAmount", "bigPrize", "highscore"});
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
    // After a failed read the layout may be half filled, and comparing its distances would mean
    // nothing.
    if (!r.ok()) return;
    // Rows times their spacing plus a fixed 12: 20 rows at 1.5 need 42, so with end.d at 100 the
    // track must be at least 142 long.
    const float fieldLength = static_cast<float>(out.end.rows) * out.end.zAmount + 12;
    if (out.end.d + fieldLength > trackLength)
        r.Fail("end.d", "a start that leaves " + NumberText(fieldLength) +
                            " of track for the field (the track is " + NumberText(trackLength) + " long)");
    // The comparison is strict: an item exactly at end.d is refused. Once one place has failed,
    // the remaining calls do nothing.
    auto before = [&](float d, const std::string& path) {
        if (r.ok() && d >= out.end.d)
            r.Fail(path, "a place before the level end (end.d = " + NumberText(out.end.d) + ")");
    };
    for (size_t i = 0; i < out.gates.size(); ++i) before(out.gates[i].d, IndexField("gates", i) + ".d");
    for (size_t i = 0; i < out.doubleGates.size(); ++i)
        before(out.doubleGates[i].d, IndexField("doubleGates", i) + ".d");
    for (size_t i = 0; i < out.obstacles.size(); ++i)
        before(out.obstacles[i].d, IndexField("obstacles", i) + ".d");
    for (size_t i = 0; i < out.dishes.size(); ++i) before(out.dishes[i].d, IndexField("dishes", i) + ".d");
    for (size_t i = 0; i < out.stackables.size(); ++i)
        before(out.stackables[i].d, IndexField("stackables", i) + ".d");
    // Tests the far edge, not the start: a machine at 80 with length 30 reaches 110 and is refused
    // when the level ends at 100.
    if (out.machine.present) before(out.machine.d + out.machine.length, "machine.d");
}

// The machine centres the runner on x = 0 and lays its shelf out in world x: from a little before the
// machine on, the track runs straight along z at x = 0. A curve's piece depends on the point before it,
// so that one counts too.
void CheckMachineStraight(Reader& r, const LevelLayout& out) {
    // Runs after CheckPlaces, which has by then made sure that the track reaches past the machine,
    // so the search below finds a starting point.
    if (!r.ok() || !out.machine.present) return;
    constexpr float kLeadIn = 10;
    float along = 0;
    size_t first = out.trackPoints.size();
    for (size_t i = 0; i < out.trackPoints.size(); ++i) {
        if (i > 0) along += glm::length(out.trackPoints[i] - out.trackPoints[i - 1]);
        if (along >= out.machine.d - kLeadIn) {
            // Steps back one point. With points at z 0, 20, 40 and 60 and machine.d at 50, the
            // lead-in starts at 40, which point 2 reaches, so checking begins at point 1.
            first = i > 0 ? i - 1 : 0;
            break;
        }
    }
    // Goes on to the last point, so the track must stay straight behind the machine too, not just
    // beside it.
    for (size_t i = first; i < out.trackPoints.size(); ++i) {
        const Vec3& p = out.trackPoints[i];
        // x and y get a small tolerance, but z must grow at every step. The first point checked
        // has no predecessor in the straight part, so its z is not compared.
        if (std::fabs(p.x) > 1e-3f || std::fabs(p.y) > 1e-3f ||
            (i > first && p.z <= out.trackPoints[i - 1].z)) {
            r.Fail(IndexField("track.points", i),
                   "a point on the straight x = 0, y = 0 running towards +z (the machine at machine.d = " +
                       NumberText(out.machine.d) + " stands on it from " + NumberText(kLeadIn) + " before)");
            return;
        }
    }
}

// Arc length of the polyline through the control points: the curve is at least this long.
float PolylineLength(const std::vector<Vec3>& points) {
    float length = 0;
    // Starts at 1, so an empty or single-point list gives 0 and i - 1 stays in range.
    for (size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
    return length;
}
}  // namespace

std::string LevelLayout::PathForLevel(int number) {
    return AssetFolder().Path(AssetFolder::LevelFile(number));
}

std::optional<LevelLayout> LevelLayout::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
    std::optional<json> parsed = ParseContentJson(text, fileName, error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    Reader r(fileName, error);
    if (!doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    r.Known(doc, "",
            {"about", "tutorial", "track", "gates", "doubleGates", "obstacles", "stackables", "soapBlocks",
             "dishes", "machine", "end"});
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

std::optional<LevelLayout> LevelLayout::Load(const std::string& path, std::string* problem) {
    return LoadDesignerFile(path, "The level file", "the level is not built", &LevelLayout::Parse, problem);
}

}  // namespace suds::content
