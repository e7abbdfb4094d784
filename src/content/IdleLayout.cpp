// IdleLayout: a strict reader of the arcade idle scene's layout file.
#include "content/IdleLayout.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/BoundedFile.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"

namespace suds::content {

namespace {
using nlohmann::json;
constexpr size_t kMaxBytes = 1 << 20;
constexpr size_t kMaxItems = 32;

std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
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
    void Float(const json& obj, const std::string& path, const char* key, float lo, float hi, float& out) {
        const json* v = Field(obj, path, key, false);
        if (!v) return;
        if (!v->is_number() || !(v->get<double>() >= lo && v->get<double>() <= hi)) {
            Fail(Join(path, key), "a number from " + Num(lo) + " to " + Num(hi));
            return;
        }
        out = v->get<float>();
    }
    void Vec(const json& obj, const std::string& path, const char* key, size_t n, float* out, float lo,
             float hi) {
        const json* v = Field(obj, path, key, false);
        if (!v) return;
        if (!v->is_array() || v->size() != n) {
            Fail(Join(path, key), "a list of " + std::to_string(n) + " numbers");
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            const json& e = (*v)[i];
            if (!e.is_number() || !(e.get<double>() >= lo && e.get<double>() <= hi)) {
                Fail(Index(Join(path, key), i), "a number from " + Num(lo) + " to " + Num(hi));
                return;
            }
            out[i] = e.get<float>();
        }
    }
    void Colour(const json& obj, const std::string& path, const char* key, Color& out) {
        float c[3] = {out.r, out.g, out.b};
        Vec(obj, path, key, 3, c, 0, 1);
        out = Color{c[0], c[1], c[2], 1};
    }
    void Name(const json& obj, const std::string& path, const char* key, std::string& out) {
        const json* v = Field(obj, path, key, true);
        if (!v) return;
        if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().size() > 40) {
            Fail(Join(path, key), "a name of 1 to 40 characters");
            return;
        }
        out = v->get<std::string>();
    }
    // A required list of 1 to kMaxItems entries.
    const json* List(const json& obj, const std::string& path, const char* key) {
        const json* v = Field(obj, path, key, true);
        if (v && (!v->is_array() || v->empty() || v->size() > kMaxItems)) {
            Fail(Join(path, key), "a list of 1 to " + std::to_string(kMaxItems) + " entries");
            return nullptr;
        }
        return v;
    }

private:
    static std::string Num(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
    std::string file_;
    std::string* error_;
    bool ok_ = true;
};

const std::map<std::string, PrimitiveMesh> kMeshes{{"cube", PrimitiveMesh::Cube},
                                                   {"sphere", PrimitiveMesh::Sphere},
                                                   {"cylinder", PrimitiveMesh::Cylinder},
                                                   {"capsule", PrimitiveMesh::Capsule}};

// The index of the resource that `key` of `obj` names.
void ResourceRef(Reader& r, const json& obj, const std::string& path,
                 const std::vector<IdleLayout::Resource>& kinds, int& out) {
    std::string name;
    r.Name(obj, path, "resource", name);
    if (!r.ok()) return;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name) {
            out = static_cast<int>(i);
            return;
        }
    r.Fail(Join(path, "resource"), "the name of one of the resources (\"" + name + "\" is not one)");
}

void Sound(Reader& r, const json& obj, const char* key, std::string& out) {
    const json* v = r.Field(obj, "sounds", key, false);
    if (!v) return;
    const auto& names = AudioClipLibrary::Names();
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
    if (!v->is_string() || std::find(names.begin(), names.end(), v->get<std::string>()) == names.end()) {
        r.Fail(Join("sounds", key), "one of " + list);
        return;
    }
    out = v->get<std::string>();
}

void ReadResources(Reader& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "resources");
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = Index("resources", i);
        const json& e = (*list)[i];
        IdleLayout::Resource k;
        r.Name(e, path, "name", k.name);
        for (const IdleLayout::Resource& other : out.resources)
            if (r.ok() && other.name == k.name) r.Fail(Join(path, "name"), "a name no other resource has");
        r.Float(e, path, "height", 0.01f, 10, k.height);
        r.Vec(e, path, "scale", 3, &k.scale.x, 0.01f, 10);
        r.Colour(e, path, "color", k.color);
        if (const json* mesh = r.Field(e, path, "mesh", false)) {
            auto it = mesh->is_string() ? kMeshes.find(mesh->get<std::string>()) : kMeshes.end();
            if (it == kMeshes.end()) {
                r.Fail(Join(path, "mesh"), "\"cube\", \"sphere\", \"cylinder\" or \"capsule\"");
            } else {
                k.mesh = it->second;
            }
        }
        out.resources.push_back(k);
    }
}

void ReadZones(Reader& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "collectZones");
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = Index("collectZones", i);
        IdleLayout::CollectZone z;
        ResourceRef(r, (*list)[i], path, out.resources, z.resource);
        r.Vec((*list)[i], path, "position", 3, &z.position.x, -1000, 1000);
        r.Int((*list)[i], path, "capacity", 1, 50, z.capacity);
        out.collectZones.push_back(z);
    }
}

void ReadBuildings(Reader& r, const json& doc, IdleLayout& out) {
    const json* list = r.List(doc, "", "buildings");
    for (size_t i = 0; list && i < list->size() && r.ok(); ++i) {
        const std::string path = Index("buildings", i);
        const json& e = (*list)[i];
        IdleLayout::Building b;
        r.Name(e, path, "name", b.name);
        r.Vec(e, path, "position", 3, &b.position.x, -1000, 1000);
        r.Colour(e, path, "color", b.color);
        const json* needs = r.List(e, path, "needs");
        for (size_t j = 0; needs && j < needs->size() && r.ok(); ++j) {
            const std::string needPath = Index(Join(path, "needs"), j);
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
    Reader r(fileName, error);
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
        Sound(r, *sounds, "collect", out.collectSound);
        Sound(r, *sounds, "drop", out.dropSound);
    }
    ReadResources(r, doc, out);
    ReadZones(r, doc, out);
    ReadBuildings(r, doc, out);
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<IdleLayout> IdleLayout::Load(const std::string& path) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kMaxBytes, text);
    if (read == FileRead::Unreadable || read == FileRead::ReadError) {
        LogError("The arcade idle layout " + path + " couldn't be read; the scene is not built.");
        return std::nullopt;
    }
    if (read == FileRead::TooLarge) {
        LogError(path + ": the file is larger than 1 MB; the arcade idle scene is not built.");
        return std::nullopt;
    }
    std::string error;
    auto layout = Parse(text, path, &error);
    if (!layout) LogError(error + "; the arcade idle scene is not built.");
    return layout;
}

}  // namespace suds::content
