// SoapWorkshop: every soap bar of the recipes file on a counter, whole and drawn apart, with its name.
#include "content/SoapWorkshop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cleaning/SoapController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"

namespace suds::content {

namespace {
constexpr float kYaw = -32.f;       // degrees: the bars turn to show their front and one end
constexpr float kLayerGap = 0.16f;  // between the layers of the drawn-apart copy
constexpr float kMargin = 0.9f;     // between neighbouring columns
constexpr float kBackRowZ = 1.9f;

const char* ShapeName(SoapBarRecipe::Shape shape) {
    switch (shape) {
        case SoapBarRecipe::Shape::Rounded:
            return "Rounded";
        case SoapBarRecipe::Shape::Stepped:
            return "Stepped";
        case SoapBarRecipe::Shape::Block:
            break;
    }
    return "Block";
}

// The width a column needs along x for a bar turned by kYaw, drawn apart along its own x.
float ColumnWidth(const SoapRecipe& r) {
    const float yaw = std::abs(kYaw) * 3.14159265f / 180.f;
    const float apart = r.size.x + kLayerGap * static_cast<float>(r.splitCount - 1);
    return apart * std::cos(yaw) + r.size.z * std::sin(yaw) + kMargin;
}

GameObject* Label(const std::string& name, const std::string& text, Vec3 position, float fontSize,
                  float width, Color colour, Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(position);
    auto* l = o->AddComponent<TextLabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->rectSize = {width, fontSize * 1.6f};
    l->faceCamera = true;
    l->color = colour;
    return o;
}

// A copy of the template for show: without its controller, which would look for an uncut block to sit in.
GameObject* ShowCopy(GameObject* bar, const std::string& name, Vec3 position, Transform* parent) {
    GameObject* copy = Instantiate(bar, parent);
    copy->SetName(name);
    if (auto* soap = copy->GetComponent<SoapController>()) DestroyImmediate(soap);
    copy->transform()->SetPosition(position);
    copy->transform()->SetLocalEulerAngles({0, kYaw, 0});
    return copy;
}

// Moves the layers "Soap_0".. apart along the bar's x, so their cut faces show.
void DrawApart(GameObject* copy, int layers) {
    const float middle = static_cast<float>(layers - 1) * 0.5f;
    for (int i = 0; i < layers && i < copy->transform()->childCount(); ++i) {
        Transform* layer = copy->transform()->GetChild(i);
        layer->SetLocalPosition({(static_cast<float>(i) - middle) * kLayerGap, 0, 0});
    }
}

void BuildCamera(float rowWidth) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.78f, 0.9f, 0.97f};
    // Far enough back for the whole row to fit the screen across.
    const float halfFov = camera->fieldOfView * 0.5f * 3.14159265f / 180.f;
    const float distance = std::max(4.5f, (rowWidth * 0.5f + 0.6f) / (std::tan(halfFov) * camera->aspect()));
    cam->transform()->SetPosition({0, distance * 0.62f, -distance * 0.8f});
    cam->transform()->LookAt({0, 0.35f, kBackRowZ * 0.45f});
}
}  // namespace

void BuildSoapWorkshop(const std::vector<SoapRecipe>& recipes) {
    GameObject* holder = GameObject::Create("SoapTemplates");
    const auto templates = BuildSoapTemplates(recipes, holder);

    std::vector<const SoapRecipe*> shown;
    float rowWidth = 0;
    for (const SoapRecipe& r : recipes) {
        if (!templates.count(r.name)) continue;
        shown.push_back(&r);
        rowWidth += ColumnWidth(r);
    }
    BuildCamera(std::max(rowWidth, 3.f));
    CreatePrimitive("Counter", PrimitiveMesh::Cube, {0, -0.1f, kBackRowZ * 0.5f},
                    {std::max(rowWidth, 3.f) + 1.5f, 0.2f, kBackRowZ + 3.f}, Color{0.96f, 0.93f, 0.88f});
    CreatePrimitive("CounterEdge", PrimitiveMesh::Cube, {0, -0.12f, -1.48f},
                    {std::max(rowWidth, 3.f) + 1.6f, 0.24f, 0.12f}, Color{0.55f, 0.72f, 0.88f});
    if (shown.empty()) {
        Label("NoSoaps", "No soap bars to show: see the log", {0, 0.8f, 0.8f}, 0.35f, 6,
              Color{0.6f, 0.15f, 0.2f}, nullptr);
        return;
    }

    GameObject* row = GameObject::Create("Soaps");
    float x = -rowWidth * 0.5f;
    for (const SoapRecipe* r : shown) {
        const float width = ColumnWidth(*r);
        const float cx = x + width * 0.5f;
        x += width;
        GameObject* column = GameObject::Create(r->name, row->transform());
        GameObject* bar = templates.at(r->name);
        ShowCopy(bar, "Whole", {cx, 0, kBackRowZ}, column->transform());
        DrawApart(ShowCopy(bar, "Apart", {cx, 0, 0}, column->transform()), r->splitCount);
        const float top = r->size.y + 0.42f;
        Label("Name", r->name, {cx, top, kBackRowZ}, 0.3f, width, Color{0.16f, 0.22f, 0.38f},
              column->transform());
        const std::string detail =
            std::string(ShapeName(r->shape)) + "  " + std::to_string(r->splitCount) + " layers";
        Label("Detail", detail, {cx, -0.02f, -r->size.z - 0.25f}, 0.17f, width, Color{0.35f, 0.42f, 0.55f},
              column->transform());
    }
}

void RegisterSoapWorkshop(Engine& engine, std::shared_ptr<RunSoapRecipes> recipes) {
    engine.scenes.RegisterDeveloperScene(kSoapWorkshopScene, [recipes](Scene&) {
        if (recipes) BuildSoapWorkshop(recipes->Get());
    });
}

}  // namespace suds::content
