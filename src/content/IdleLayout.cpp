// IdleLayout: a strict reader of the arcade idle scene's layout file.
#include "content/IdleLayout.h"

#include "content/AssetOverrides.h"
#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"

namespace suds::content {

namespace {
using json = JsonFields::json;
constexpr size_t kMaxItems = 32;

constexpr NamedValue<PrimitiveMesh> kMeshes[] = {{"cube", PrimitiveMesh::Cube},
                                                 {"sphere", PrimitiveMesh::Sphere},
                                                 {"cylinder", PrimitiveMesh::Cylinder},
                                                 {"capsule", PrimitiveMesh::Capsule}};

// The index of the resource that `key` of `obj` names.
void ResourceRef(JsonFields& r, const json& obj, const std::string& path,
                 const std::vector<IdleLayout::Resource>& kinds, int& out) {
    std::string name;
    r.Name(obj, path, "resource", name, true);
    if (!r.ok()) return;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name) {
            out = static_cast<int>(i);
            return;
        }
    r.Fail(JoinField(path, "resource"), "the name of one of the resources (\"" + name + "\" is not one)");
}

void ReadResources(JsonFields& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "resources", true, 1, kMaxItems);
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField("resources", i);
        const json& e = (*list)[i];
        IdleLayout::Resource k;
        r.Name(e, path, "name", k.name, true);
        for (const IdleLayout::Resource& other : out.resources)
            if (r.ok() && other.name == k.name)
                r.Fail(JoinField(path, "name"), "a name no other resource has");
        r.Float(e, path, "height", 0.01f, 10, k.height);
        r.Vec(e, path, "scale", 3, &k.scale.x, 0.01f, 10);
        r.Colour(e, path, "color", k.color);
        r.Choice(e, path, "mesh", false, kMeshes, "\"cube\", \"sphere\", \"cylinder\" or \"capsule\"",
                 k.mesh);
        out.resources.push_back(k);
    }
}

void ReadZones(JsonFields& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "collectZones", true, 1, kMaxItems);
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField("collectZones", i);
        IdleLayout::CollectZone z;
        ResourceRef(r, (*list)[i], path, out.resources, z.resource);
        r.Vec((*list)[i], path, "position", 3, &z.position.x, -1000, 1000);
        r.Int((*list)[i], path, "capacity", 1, 50, z.capacity);
        out.collectZones.push_back(z);
    }
}

void ReadBuildings(JsonFields& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "buildings", true, 1, kMaxItems);
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = IndexField("buildings", i);
        const json& e = (*list)[i];
        IdleLayout::Building b;
        r.Name(e, path, "name", b.name, true);
        r.Vec(e, path, "position", 3, &b.position.x, -1000, 1000);
        r.Colour(e, path, "color", b.color);
        const json* needs = r.List(e, path, "needs", true, 1, kMaxItems);
        for (size_t j = 0; needs && j < needs->size() && r.ok(); ++j) {
            const std::string needPath = IndexField(JoinField(path, "needs"), j);
            IdleLayout::Need n;
            ResourceRef(r, (*needs)[j], needPath, out.resources, n.resource);
            r.Int((*needs)[j], needPath, "need", 1, 100, n.need, true);
            b.needs.push_back(n);
        }
        out.buildings.push_back(b);
    }
}
}  // namespace

std::string IdleLayout::DefaultPath() {
    return std::string(SUDS_ASSET_DIR) + "/idle.json";
}

std::optional<IdleLayout> IdleLayout::Parse(const std::string& text, const std::string& fileName,
                                            std::string* error) {
    json doc = json::parse(text, nullptr, false);
    AssetOverrides::Apply(doc, fileName);
    JsonFields r(fileName, error);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    IdleLayout out;
    if (const json* cam = r.Field(doc, "", "camera", false)) {
        r.Vec(*cam, "camera", "offset", 3, &out.cameraOffset.x, -100, 100);
        r.Float(*cam, "camera", "pitch", 10, 89, out.cameraPitch);
    }
    if (const json* g = r.Field(doc, "", "ground", false)) {
        r.Vec(*g, "ground", "size", 2, &out.groundSize.x, 4, 500);
        r.Colour(*g, "ground", "color", out.groundColor);
    }
    if (const json* p = r.Field(doc, "", "player", false)) {
        r.Vec(*p, "player", "position", 3, &out.playerPosition.x, -1000, 1000);
        r.Float(*p, "player", "capacity", 1, 100, out.playerCapacity);
        r.Colour(*p, "player", "color", out.playerColor);
    }
    if (const json* t = r.Field(doc, "", "timings", false)) {
        r.Float(*t, "timings", "resourceCollectTime", 0.01f, 10, out.resourceCollectTime);
        r.Float(*t, "timings", "resourceCreationTime", 0.05f, 60, out.resourceCreationTime);
        r.Float(*t, "timings", "zoneFillSpeed", 1, 100000, out.zoneFillSpeed);
    }
    r.Float(doc, "", "zoneSize", 1, 20, out.zoneSize);
    if (const json* sounds = r.Field(doc, "", "sounds", false)) {
        r.OneOf(*sounds, "sounds", "collect", AudioClipLibrary::Names(), out.collectSound);
        r.OneOf(*sounds, "sounds", "drop", AudioClipLibrary::Names(), out.dropSound);
    }
    ReadResources(r, doc, out);
    ReadZones(r, doc, out);
    ReadBuildings(r, doc, out);
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<IdleLayout> IdleLayout::Load(const std::string& path) {
    return LoadDesignerFile(path, "The arcade idle layout", "the arcade idle scene is not built",
                            &IdleLayout::Parse);
}

}  // namespace suds::content
