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
constexpr float kYaw = -32.f;      // degrees: the bars turn to show their front and one end
constexpr float kLayerGap = 0.2f;  // between the layers of the drawn-apart copy
constexpr float kMargin = 0.9f;    // between neighbouring columns
constexpr float kBackRowZ = 1.9f;  // from the drawn-apart copy to the whole bar behind it
constexpr float kPitch = 54.f;     // degrees: the camera looks down on the counter
constexpr float kDegToRad = 3.14159265f / 180.f;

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
    const float yaw = std::abs(kYaw) * kDegToRad;
    const float apart = r.size.x + kLayerGap * static_cast<float>(r.splitCount - 1);
    return apart * std::cos(yaw) + r.size.z * std::sin(yaw) + kMargin;
}

// How far the drawn-apart copy, turned by kYaw, reaches towards the camera from its middle.
float HalfReach(const SoapRecipe& r) {
    const float yaw = std::abs(kYaw) * kDegToRad;
    const float apart = r.size.x + kLayerGap * static_cast<float>(r.splitCount - 1);
    return (apart * std::sin(yaw) + r.size.z * std::cos(yaw)) * 0.5f;
}

GameObject* Label(const std::string& name, const std::string& text, Vec3 position, float fontSize,
                  float width, Color colour, Transform* parent, bool bold = false) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(position);
    auto* l = o->AddComponent<TextLabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->rectSize = {width, fontSize * 1.6f};
    l->faceCamera = true;
    l->color = colour;
    l->bold = bold;
    return o;
}

// A copy of the template for show: without its controller, which would look for an uncut block to sit in.
GameObject* ShowCopy(GameObject* bar, const std::string& name, Vec3 position, Transform* parent) {
    GameObject* copy = Instantiate(bar, parent);
    copy->SetName(name);
    if (auto* soap = copy->GetComponent<SoapController>()) DestroyImmediate(soap);
    copy->transform()->SetLocalPosition(position);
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

// The cells of the grid, one per bar, and the camera distance that shows them all.
struct Grid {
    int columns = 1, rows = 1;
    float cellWidth = 0, cellDepth = 0;
    float distance = 0;
    float width() const { return static_cast<float>(columns) * cellWidth; }
    float depth() const { return static_cast<float>(rows) * cellDepth; }
};

// How far back a camera pitched kPitch down must stand to see the whole grid.
float DistanceFor(const Grid& g, float halfFov, float aspect) {
    const float pitch = kPitch * kDegToRad;
    const float across = (g.width() * 0.5f + 0.4f) / (std::tan(halfFov) * aspect);
    const float along = (g.depth() * 0.5f * std::sin(pitch) + 0.7f) / std::tan(halfFov);
    // The near row is closer than the centre and looks larger: some room for it.
    return std::max(across, along) * 1.1f + g.depth() * 0.5f * std::cos(pitch) * 0.5f;
}

// The number of columns that lets the camera come closest: one row on a wide screen, more on a tall one.
Grid Arrange(const std::vector<const SoapRecipe*>& shown, float halfFov, float aspect) {
    Grid cell;
    float deepest = 0;
    for (const SoapRecipe* r : shown) {
        cell.cellWidth = std::max(cell.cellWidth, ColumnWidth(*r));
        deepest = std::max(deepest, HalfReach(*r));
    }
    cell.cellDepth = kBackRowZ + deepest * 2.f + 1.2f;
    const int n = static_cast<int>(shown.size());
    Grid best;
    for (int columns = 1; columns <= n; ++columns) {
        Grid g = cell;
        g.columns = columns;
        g.rows = (n + columns - 1) / columns;
        g.distance = DistanceFor(g, halfFov, aspect);
        if (columns == 1 || g.distance < best.distance) best = g;
    }
    return best;
}

Camera* BuildCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.8f, 0.91f, 0.97f};
    // A narrow view from further back: the far bars look nearly as large as the near ones.
    camera->fieldOfView = 34.f;
    return camera;
}

void AimCamera(Camera* camera, const Grid& grid) {
    const float pitch = kPitch * kDegToRad;
    // A little short of the grid's middle: the far rows look smaller and need less of the screen.
    const Vec3 centre{0, 0.3f, -grid.depth() * 0.06f};
    camera->transform()->SetPosition(centre + Vec3{0, std::sin(pitch), -std::cos(pitch)} *
                                                  std::max(4.f, grid.distance));
    camera->transform()->LookAt(centre);
}

// One bar's cell: the whole bar at the back, its layers drawn apart in front, its name over it.
void BuildCell(const SoapRecipe& r, GameObject* bar, Vec3 position, float width, Transform* parent) {
    GameObject* cell = GameObject::Create(r.name, parent);
    cell->transform()->SetPosition(position);
    const float front = -kBackRowZ * 0.5f;
    ShowCopy(bar, "Whole", {0, 0, kBackRowZ * 0.5f}, cell->transform());
    DrawApart(ShowCopy(bar, "Apart", {0, 0, front}, cell->transform()), r.splitCount);
    // Behind the whole bar and raised, so that from above it reads as the bar's heading.
    Label("Name", r.name, {0, 0.3f + r.size.y * 0.5f, kBackRowZ * 0.5f + r.size.z * 0.5f + 0.35f}, 0.32f,
          width, Color{0.16f, 0.22f, 0.38f}, cell->transform(), true);
    const std::string detail =
        std::string(ShapeName(r.shape)) + ", " + std::to_string(r.splitCount) + " layers";
    Label("Detail", detail, {0, 0.16f, front - HalfReach(r) - 0.25f}, 0.2f, width, Color{0.36f, 0.44f, 0.58f},
          cell->transform());
}
}  // namespace

void BuildSoapWorkshop(const std::vector<SoapRecipe>& recipes) {
    GameObject* holder = GameObject::Create("SoapTemplates");
    const auto templates = BuildSoapTemplates(recipes, holder);
    std::vector<const SoapRecipe*> shown;
    for (const SoapRecipe& r : recipes)
        if (templates.count(r.name)) shown.push_back(&r);

    Camera* camera = BuildCamera();
    if (shown.empty()) {
        AimCamera(camera, Grid{1, 1, 6, 3, 5});
        Label("NoSoaps", "No soap bars to show: see the log", {0, 0.6f, 0}, 0.3f, 6, Color{0.6f, 0.15f, 0.2f},
              nullptr);
        return;
    }
    const Grid grid = Arrange(shown, camera->fieldOfView * 0.5f * kDegToRad, camera->aspect());
    AimCamera(camera, grid);
    CreatePrimitive("Counter", PrimitiveMesh::Cube, {0, -0.1f, 0},
                    {grid.width() + 0.8f, 0.2f, grid.depth() + 0.4f}, Color{0.97f, 0.94f, 0.9f});
    CreatePrimitive("CounterEdge", PrimitiveMesh::Cube, {0, -0.13f, -grid.depth() * 0.5f - 0.26f},
                    {grid.width() + 0.9f, 0.26f, 0.14f}, Color{0.55f, 0.72f, 0.88f});

    GameObject* soaps = GameObject::Create("Soaps");
    for (size_t i = 0; i < shown.size(); ++i) {
        const int column = static_cast<int>(i) % grid.columns;
        const int row = static_cast<int>(i) / grid.columns;
        // A short last row sits in the middle.
        const int inRow = std::min(grid.columns, static_cast<int>(shown.size()) - row * grid.columns);
        // Reading order: the first bar at the back on the left.
        const Vec3 at{(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * grid.cellWidth, 0,
                      (static_cast<float>(grid.rows - 1) * 0.5f - static_cast<float>(row)) * grid.cellDepth};
        BuildCell(*shown[i], templates.at(shown[i]->name), at, grid.cellWidth, soaps->transform());
    }
}

void RegisterSoapWorkshop(Engine& engine, std::shared_ptr<AssetLibrary> library) {
    engine.scenes.RegisterDeveloperScene(kSoapWorkshopScene, [library](Scene&) {
        if (library) BuildSoapWorkshop(library->Soaps());
    });
}

}  // namespace suds::content
