// IdleLayout: a strict reader of the arcade idle scene's layout file.
#include "content/IdleLayout.h"

#include "content/AssetFolder.h"
#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"

namespace suds::content {

namespace {
using json = JsonFields::json;
// Upper bound for the resources, the collect zones, the stages, the buildings of one stage and the
// needs of one building alike; each reader passes 1 as the lower bound beside it.
constexpr size_t kMaxItems = 32;

// The spellings a resource's "mesh" may take. ReadResources writes the same names out again in its
// error text, so a new shape has to be added in both places.
constexpr NamedValue<PrimitiveMesh> kMeshes[] = {{"cube", PrimitiveMesh::Cube},
                                                 {"sphere", PrimitiveMesh::Sphere},
                                                 {"cylinder", PrimitiveMesh::Cylinder},
                                                 {"capsule", PrimitiveMesh::Capsule}};

// The index of the resource that `key` of `obj` names.
void ResourceRef(JsonFields& r, const json& obj, const std::string& path,
                 const std::vector<IdleLayout::Resource>& kinds, int& out) {
    std::string name;
    r.Name(obj, path, "resource", name, true);
    // Stops before the search when the name could not be read or something failed earlier, so the
    // failure is not followed by a second complaint about an unknown name.
    if (!r.ok()) return;
    // The position in `kinds` is the answer: with "cup" and "plate" declared in that order,
    // "plate" gives 1. Names are unique by then, so the first match is the only one.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name) {
            out = static_cast<int>(i);
            return;
        }
    // `out` keeps the value the caller gave it, which is the default 0. That index is not acted
    // on, because the failure makes Parse drop the whole layout.
    r.Fail(JoinField(path, "resource"), "the name of one of the resources (\"" + name + "\" is not one)");
}

// Has to run before the zones and stages are read: their resource names are looked up in the list
// filled here.
void ReadResources(JsonFields& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "resources", true, 1, kMaxItems);
    // A list that could not be read comes back null and skips the loop. A failed entry ends it, so
    // later entries are not looked at.
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField("resources", i);
        const json& e = (*list)[i];
        IdleLayout::Resource k;
        r.Known(e, path, {"name", "height", "scale", "color", "mesh"});
        r.Name(e, path, "name", k.name, true);
        // Compares with the entries already stored; the new one is not among them yet, so it
        // cannot clash with itself. For cup, plate, cup the third entry is refused. ResourceRef
        // depends on this, since it stops at the first match.
        for (const IdleLayout::Resource& other : out.resources)
            if (r.ok() && other.name == k.name)
                r.Fail(JoinField(path, "name"), "a name no other resource has");
        r.Float(e, path, "height", 0.01f, 10, k.height);
        // The reader gets the address of x and a count of 3, so it relies on x, y and z lying side
        // by side in Vec3.
        r.Vec(e, path, "scale", 3, &k.scale.x, 0.01f, 10);
        r.Colour(e, path, "color", k.color);
        r.Choice(e, path, "mesh", false, kMeshes, "\"cube\", \"sphere\", \"cylinder\" or \"capsule\"",
                 k.mesh);
        // Stored even when a field of this entry failed; the loop then ends and Parse returns
        // nothing.
        out.resources.push_back(k);
    }
}

// Several zones may supply the same resource, as nothing here asks for distinct ones.
void ReadZones(JsonFields& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "collectZones", true, 1, kMaxItems);
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField("collectZones", i);
        IdleLayout::CollectZone z;
        r.Known((*list)[i], path, {"resource", "position", "capacity"});
        ResourceRef(r, (*list)[i], path, out.resources, z.resource);
        r.Vec((*list)[i], path, "position", 3, &z.position.x, -1000, 1000);
        r.Int((*list)[i], path, "capacity", 1, 50, z.capacity);
        out.collectZones.push_back(z);
    }
}

// Fills the stage in `into`; `out` is used only to look up the resources read earlier. The stage's
// path is put in front of each field, so a message tells which stage and building it concerns.
void ReadBuildings(JsonFields& r, const json& stage, const std::string& stagePath, IdleLayout& out,
                   IdleLayout::Stage& into) {
    const json* list = r.List(stage, stagePath, "buildings", true, 1, kMaxItems);
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField(JoinField(stagePath, "buildings"), i);
        const json& e = (*list)[i];
        IdleLayout::Building b;
        r.Known(e, path, {"name", "position", "color", "needs"});
        r.Name(e, path, "name", b.name, true);
        r.Vec(e, path, "position", 3, &b.position.x, -1000, 1000);
        r.Colour(e, path, "color", b.color);
        const json* needs = r.List(e, path, "needs", true, 1, kMaxItems);
        // A failed need ends this loop and the building loop around it, since both test the same
        // reader.
        for (size_t j = 0; needs && j < needs->size() && r.ok(); ++j) {
            const std::string needPath = IndexField(JoinField(path, "needs"), j);
            IdleLayout::Need n;
            r.Known((*needs)[j], needPath, {"resource", "need"});
            ResourceRef(r, (*needs)[j], needPath, out.resources, n.resource);
            r.Int((*needs)[j], needPath, "need", 1, 100, n.need, true);
            // Needs keep the file's order, and a resource listed twice stays as two separate
            // needs.
            b.needs.push_back(n);
        }
        into.buildings.push_back(b);
    }
}

void ReadStages(JsonFields& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "stages", true, 1, kMaxItems);
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField("stages", i);
        IdleLayout::Stage stage;
        r.Known((*list)[i], path, {"completionPay", "buildings"});
        r.Float((*list)[i], path, "completionPay", 0, 1e9f, stage.completionPay);
        // The buildings go into the local stage first, because the line below stores a copy of it.
        ReadBuildings(r, (*list)[i], path, out, stage);
        out.stages.push_back(stage);
    }
}
}  // namespace

std::string IdleLayout::DefaultPath() {
    return AssetFolder().Path(AssetFolder::kIdle);
}

// Starts from a layout holding the struct's default values and overwrites what the file gives.
// Problems are collected in the reader, and the outcome is decided once, after the last section.
std::optional<IdleLayout> IdleLayout::Parse(const std::string& text, const std::string& fileName,
                                            std::string* error) {
    std::optional<json> parsed = ParseContentJson(text, fileName, error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    JsonFields r(fileName, error);
    // Text such as [] is valid JSON and gets this far, but has no keys for the field readers to
    // look up.
    if (!doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    // "about" is listed here and read nowhere below, so a file may carry it without any effect on
    // the scene.
    r.Known(doc, "",
            {"about", "camera", "ground", "player", "timings", "zoneSize", "deliveryPay", "sounds", "resources",
             "collectZones", "stages"});
    IdleLayout out;
    // An absent section gives null and leaves its defaults in place; the same holds for the
    // ground, player, timings and sounds.
    if (const json* cam = r.Field(doc, "", "camera", false)) {
        r.Known(*cam, "camera", {"offset", "pitch"});
        r.Vec(*cam, "camera", "offset", 3, &out.cameraOffset.x, -100, 100);
        r.Float(*cam, "camera", "pitch", 10, 89, out.cameraPitch);
    }
    if (const json* g = r.Field(doc, "", "ground", false)) {
        r.Known(*g, "ground", {"size", "color"});
        // The second number is the yard's depth along world z. The lower bound of 4 leaves the
        // character room: half of it less the 0.6 inset in MakePlayer is still 1.4 each way.
        r.Vec(*g, "ground", "size", 2, &out.groundSize.x, 4, 500);
        r.Colour(*g, "ground", "color", out.groundColor);
    }
    if (const json* p = r.Field(doc, "", "player", false)) {
        r.Known(*p, "player", {"position", "capacity", "color"});
        r.Vec(*p, "player", "position", 3, &out.playerPosition.x, -1000, 1000);
        r.Float(*p, "player", "capacity", 1, 100, out.playerCapacity);
        r.Colour(*p, "player", "color", out.playerColor);
    }
    if (const json* t = r.Field(doc, "", "timings", false)) {
        r.Known(*t, "timings", {"resourceCollectTime", "resourceCreationTime", "zoneFillSpeed"});
        r.Float(*t, "timings", "resourceCollectTime", 0.01f, 10, out.resourceCollectTime);
        r.Float(*t, "timings", "resourceCreationTime", 0.05f, 60, out.resourceCreationTime);
        r.Float(*t, "timings", "zoneFillSpeed", 1, 100000, out.zoneFillSpeed);
    }
    r.Float(doc, "", "zoneSize", 1, 20, out.zoneSize);
    r.Float(doc, "", "deliveryPay", 0, 1e9f, out.deliveryPay);
    if (const json* sounds = r.Field(doc, "", "sounds", false)) {
        r.Known(*sounds, "sounds", {"collect", "drop"});
        // Checked against the engine's own clip names, so a misspelt sound is refused here instead
        // of ending up as a sound event without a clip.
        r.OneOf(*sounds, "sounds", "collect", AudioClipLibrary::Names(), out.collectSound);
        r.OneOf(*sounds, "sounds", "drop", AudioClipLibrary::Names(), out.dropSound);
    }
    ReadResources(r, doc, out);
    ReadZones(r, doc, out);
    ReadStages(r, doc, out);
    // A partly filled layout is never handed out: one failed field discards everything read.
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<IdleLayout> IdleLayout::Load(const std::string& path, std::string* problem) {
    return LoadDesignerFile(path, "The arcade idle layout", "the arcade idle scene is not built",
                            &IdleLayout::Parse, problem);
}

}  // namespace suds::content
