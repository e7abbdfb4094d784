// FridgeLayout: a strict reader of the fridge's layout file.
#include "content/FridgeLayout.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "content/BoundedFile.h"
#include "engine/Log.h"

namespace suds::content {

namespace {
using nlohmann::json;
constexpr size_t kMaxBytes = 1 << 20;
const char* kKinds[] = {"plate", "glass_1", "glass_2", "glass_3", "glass_4"};

// Reads fields of one JSON object, remembering the first problem with its path.
std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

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
    void Int(const json& obj, const std::string& path, const char* key, int lo, int hi, int& out) {
        const json* v = Field(obj, path, key, false);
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
    void Bool(const json& obj, const std::string& path, const char* key, bool& out) {
        const json* v = Field(obj, path, key, false);
        if (!v) return;
        if (!v->is_boolean()) {
            Fail(Join(path, key), "true or false");
            return;
        }
        out = v->get<bool>();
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
                Fail(Join(path, key) + "[" + std::to_string(i) + "]",
                     "a number from " + Num(lo) + " to " + Num(hi));
                return;
            }
            out[i] = e.get<float>();
        }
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
}  // namespace

std::string FridgeLayout::DefaultPath() {
    return std::string(SUDS_ASSET_DIR) + "/fridge.json";
}

std::optional<FridgeLayout> FridgeLayout::Parse(const std::string& text, const std::string& fileName,
                                                std::string* error) {
    json doc = json::parse(text, nullptr, false);
    Reader r(fileName, error);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    FridgeLayout out;
    if (const json* cam = r.Field(doc, "", "camera", false)) {
        r.Vec(*cam, "camera", "position", 3, &out.cameraPosition.x, -1000, 1000);
        r.Float(*cam, "camera", "pitch", -89, 89, out.cameraPitch);
    }
    if (const json* f = r.Field(doc, "", "fridge", false)) {
        r.Vec(*f, "fridge", "position", 3, &out.fridgePosition.x, -1000, 1000);
        r.Int(*f, "fridge", "columns", 1, 8, out.columns);
        r.Float(*f, "fridge", "drawerWidth", 1, 50, out.drawerWidth);
        r.Float(*f, "fridge", "drawerHeight", 1, 50, out.drawerHeight);
    }
    const json* drawers = r.Field(doc, "", "drawers", true);
    if (drawers && (!drawers->is_array() || drawers->empty() || drawers->size() > 64))
        r.Fail("drawers", "a list of 1 to 64 drawers");
    if (r.ok() && drawers) {
        for (size_t i = 0; i < drawers->size() && r.ok(); ++i) {
            const std::string path = "drawers[" + std::to_string(i) + "]";
            Drawer d;
            r.Int((*drawers)[i], path, "gridCount", 0, 120, d.gridCount);
            r.Int((*drawers)[i], path, "price", 0, 1000000, d.price);
            r.Int((*drawers)[i], path, "covers", 1, 2, d.covers);
            r.Bool((*drawers)[i], path, "little", d.little);
            out.drawers.push_back(d);
        }
        if (r.ok() && out.drawers[0].price != 0)
            r.Fail("drawers[0].price", "0 (the first drawer is always open)");
    }
    const json* dishes = r.Field(doc, "", "dishes", true);
    if (r.ok() && dishes && (!dishes->is_array() || dishes->size() != 5))
        r.Fail("dishes", "a list of 5 dishes: plate, glass_1, glass_2, glass_3, glass_4");
    if (r.ok() && dishes) {
        for (size_t i = 0; i < 5 && r.ok(); ++i) {
            const std::string path = "dishes[" + std::to_string(i) + "]";
            const json& e = (*dishes)[i];
            Dish d;
            const json* kind = r.Field(e, path, "kind", true);
            if (kind && (!kind->is_string() || kind->get<std::string>() != kKinds[i]))
                r.Fail(path + ".kind", std::string("\"") + kKinds[i] + "\"");
            if (!r.ok()) break;
            d.kind = kKinds[i];
            r.Int(e, path, "money", 0, 1000000, d.money);
            r.Int(e, path, "cells", 1, 2, d.cells);
            float c[3] = {1, 1, 1};
            r.Vec(e, path, "color", 3, c, 0, 1);
            d.color = Color{c[0], c[1], c[2], 1};
            out.dishes.push_back(d);
        }
    }
    r.Int(doc, "", "boxModels", 1, 20, out.boxModels);
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<FridgeLayout> FridgeLayout::Load(const std::string& path) {
    std::string text;
    const FileRead read = ReadBoundedFile(path, kMaxBytes, text);
    if (read == FileRead::Unreadable || read == FileRead::ReadError) {
        LogError("The fridge layout " + path + " couldn't be read; the organizing level is not built.");
        return std::nullopt;
    }
    if (read == FileRead::TooLarge) {
        LogError(path + ": the file is larger than 1 MB; the organizing level is not built.");
        return std::nullopt;
    }
    std::string error;
    auto layout = Parse(text, path, &error);
    if (!layout) LogError(error + "; the organizing level is not built.");
    return layout;
}

}  // namespace suds::content
