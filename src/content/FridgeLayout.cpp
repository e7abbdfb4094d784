// FridgeLayout: a strict reader of the fridge's layout file.
#include "content/FridgeLayout.h"

#include "content/AssetFolder.h"
#include "content/BoundedFile.h"
#include "content/JsonFields.h"
#include "engine/Log.h"

namespace suds::content {

namespace {
using json = JsonFields::json;
// The required order of the dish list. An entry's index here is also the type number the scene
// builder casts to the dish type enums, so reordering these names changes which dish each type
// means.
const char* kKinds[] = {"plate", "glass_1", "glass_2", "glass_3", "glass_4"};
}  // namespace

std::string FridgeLayout::DefaultPath() {
    return AssetFolder().Path(AssetFolder::kFridge);
}

std::optional<FridgeLayout> FridgeLayout::Parse(const std::string& text, const std::string& fileName,
                                                std::string* error) {
    // Run overrides are already patched in when this returns, so the range checks below see the
    // overridden values too. On bad JSON it has filled the error itself.
    std::optional<json> parsed = ParseContentJson(text, fileName, error);
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    JsonFields r(fileName, error);
    if (!doc.is_object()) {
        r.Fail("(the file)", "a JSON object");
        return std::nullopt;
    }
    // The key "about" is accepted but not read here, which leaves room for a note in the file.
    r.Known(doc, "", {"about", "camera", "fridge", "drawers", "dishes", "boxModels"});
    FridgeLayout out;
    if (const json* cam = r.Field(doc, "", "camera", false)) {
        r.Known(*cam, "camera", {"position", "pitch"});
        // Three floats are written through the address of x, so this relies on Vec3 keeping x, y
        // and z next to each other.
        r.Vec(*cam, "camera", "position", 3, &out.cameraPosition.x, -1000, 1000);
        r.Float(*cam, "camera", "pitch", -89, 89, out.cameraPitch);
    }
    if (const json* f = r.Field(doc, "", "fridge", false)) {
        r.Known(*f, "fridge", {"position", "columns", "drawerWidth", "drawerHeight"});
        r.Vec(*f, "fridge", "position", 3, &out.fridgePosition.x, -1000, 1000);
        // The lower bound of 1 matters beyond looks: the scene divides drawer indexes by this
        // number.
        r.Int(*f, "fridge", "columns", 1, 8, out.columns);
        r.Float(*f, "fridge", "drawerWidth", 1, 50, out.drawerWidth);
        r.Float(*f, "fridge", "drawerHeight", 1, 50, out.drawerHeight);
    }
    const json* drawers = r.List(doc, "", "drawers", true, 1, 64, "drawers");
    if (drawers) {
        for (size_t i = 0; i < drawers->size() && r.ok(); ++i) {
            const std::string path = IndexField("drawers", i);
            Drawer d;
            r.Known((*drawers)[i], path, {"gridCount", "price", "covers", "little"});
            r.Int((*drawers)[i], path, "gridCount", 0, 120, d.gridCount);
            r.Int((*drawers)[i], path, "price", 0, 1000000, d.price);
            r.Int((*drawers)[i], path, "covers", 1, 2, d.covers);
            r.Bool((*drawers)[i], path, "little", d.little);
            out.drawers.push_back(d);
        }
        // Testing ok first also guards the index: a list refused for being empty leaves no first
        // drawer to look at.
        if (r.ok() && out.drawers[0].price != 0)
            r.Fail("drawers[0].price", "0 (the first drawer is always open)");
    }
    const json* dishes = r.Field(doc, "", "dishes", true);
    if (r.ok() && dishes && (!dishes->is_array() || dishes->size() != 5))
        r.Fail("dishes", "a list of 5 dishes: plate, glass_1, glass_2, glass_3, glass_4");
    if (r.ok() && dishes) {
        for (size_t i = 0; i < 5 && r.ok(); ++i) {
            const std::string path = IndexField("dishes", i);
            const json& e = (*dishes)[i];
            Dish d;
            r.Known(e, path, {"kind", "money", "cells", "color"});
            const json* kind = r.Field(e, path, "kind", true);
            // The kind must match its position, so "glass_2" at index 1 is refused with "glass_1"
            // as the expected value. The string test comes first because get<std::string> throws
            // on other JSON types.
            if (kind && (!kind->is_string() || kind->get<std::string>() != kKinds[i]))
                r.Fail(path + ".kind", std::string("\"") + kKinds[i] + "\"");
            if (!r.ok()) break;
            d.kind = kKinds[i];
            r.Int(e, path, "money", 0, 1000000, d.money);
            r.Int(e, path, "cells", 1, 2, d.cells);
            r.Colour(e, path, "color", d.color);
            out.dishes.push_back(d);
        }
    }
    r.Int(doc, "", "boxModels", 1, 20, out.boxModels);
    // A failure at any step drops the whole layout, so a caller never receives a half-read one.
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<FridgeLayout> FridgeLayout::Load(const std::string& path, std::string* problem) {
    return LoadDesignerFile(path, "The fridge layout", "the organizing level is not built",
                            &FridgeLayout::Parse, problem);
}

}  // namespace suds::content
