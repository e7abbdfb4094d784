// FridgeScene: the organizing level, made of primitives: fridge, drawers, trays, rack, dishes.
#include "content/FridgeScene.h"

#include <string>

#include "content/PanelSetBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "fridge/CheckPosition.h"
#include "fridge/DishController.h"
#include "fridge/DishObjectController.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"
#include "fridge/GridController.h"

namespace suds::content {

namespace {

constexpr int kIgnoreRaycastLayer = 2;
constexpr float kCellSpacing = 0.5f;
// Six columns at 0.5 spacing take 3.0, and the remaining 0.1 is a margin of 0.05 at each end.
constexpr float kTrayDepth = 3.1f;  // along the slide: six columns of cells
const Color kFridgeWhite{0.93f, 0.96f, 1.f, 1};
const Color kDrawerFront{0.8f, 0.88f, 0.97f, 1};
const Color kTrayColour{0.86f, 0.92f, 0.98f, 1};
const Color kCellIdle{0.55f, 0.62f, 0.7f, 0.55f};

// Shows the cell's colour: the cell's own renderer stays hidden (the drawer hides it) but its
// material is what the check points paint, so this slab shares that very material once the cell
// exists.
class CellLight : public ComponentT<CellLight> {
public:
    // A light without a parent, or whose parent has no renderer, keeps the material it was built
    // with.
    void Start() override {
        Transform* cell = transform()->parent();
        auto* own = GetComponent<MeshRenderer>();
        auto* cellRenderer = cell ? cell->gameObject()->GetComponent<MeshRenderer>() : nullptr;
        if (own && cellRenderer) own->SetSharedMaterial(cellRenderer->material());
    }
};

// Position and scale are relative to the parent, so a child of a scaled object is stretched with
// it. Groups that hold parts measured in plain units, such as the tray and the rack, are therefore
// kept at scale 1.
GameObject* Box(const std::string& name, Transform* parent, Vec3 localPos, Vec3 scale, Color c,
                PrimitiveMesh mesh = PrimitiveMesh::Cube) {
    GameObject* o = CreatePrimitive(name, mesh, Vec3(0), scale, c, parent);
    o->transform()->SetLocalPosition(localPos);
    return o;
}

// A plate and a glass in the unit box, as the primitive cylinder they stand in for: a plate with a
// foot, a raised rim and a shallow well, a glass with a thick base and an open top.
const MeshPtr& PlateShape() {
    // Built on the first call and shared by every plate afterwards. The points are radius and
    // height: from the centre of the foot, out and up to the rim at 0.5, then back in to the floor
    // of the well at 0.05. Both ends lie on the axis, which closes the shape.
    static const MeshPtr mesh = Mesh::Lathe({{0, -0.5f}, {0.3f, -0.5f}, {0.36f, -0.15f}, {0.5f, 0.35f},
                                             {0.5f, 0.5f}, {0.43f, 0.5f}, {0.3f, 0.05f}, {0, 0.05f}},
                                            20);
    return mesh;
}

const MeshPtr& GlassShape() {
    // The inside floor is at -0.36 and the underside at -0.5, so the base is 0.14 of the glass's
    // height. The wall is also drawn on the inside, from the rim down to that floor, so the glass
    // looks hollow from above.
    static const MeshPtr mesh = Mesh::Lathe(
        {{0, -0.5f}, {0.4f, -0.5f}, {0.5f, 0.5f}, {0.43f, 0.5f}, {0.35f, -0.36f}, {0, -0.36f}}, 16);
    return mesh;
}

// A flat handle bar on a panel's face, as a limb that never swings: (local centre, size).
FigurePtr HandleOn(Vec3 centre, Vec3 size) {
    auto f = std::make_shared<Figure>();
    // The limb is placed by its upper end, so half the height is added to the centre the caller
    // gives. The three zeros at the end keep it still.
    f->limbs.push_back({PrimitiveMesh::Cube, Color{0.62f, 0.72f, 0.86f, 1}, centre + Vec3(0, size.y * 0.5f, 0),
                        size, 0.f, 0.f, 0.f});
    return f;
}

// Each call makes a separate material, so recolouring one does not touch another. A colour with
// alpha below 1 needs the transparent flag as well, which is why the idle cell and the "no room"
// materials pass true.
MaterialPtr Mat(const std::string& name, Color c, bool transparent = false) {
    auto m = std::make_shared<Material>(name, c);
    m->transparent = transparent;
    return m;
}

// The cell that drawers receive as their gridPrefab. It is built under the inactive templates
// holder, so the template itself stays asleep while the drawers use it.
GameObject* MakeCellTemplate(Transform* holder) {
    GameObject* cell = GameObject::Create("Cell", holder);
    cell->SetTag(FillManager::kCellTag);
    // At 0.46 wide on a 0.5 spacing, neighbouring cells keep a gap of 0.04.
    cell->transform()->SetLocalScale(Vec3(0.46f, 0.05f, 0.46f));
    cell->AddComponent<GridController>();
    auto* r = cell->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Cube;
    r->SetMaterial(Mat("Cell", kCellIdle, true));
    cell->AddComponent<BoxCollider>()->isTrigger = true;
    GameObject* light =
        Box("Light", cell->transform(), Vec3(0, 0.6f, 0), Vec3(0.92f, 0.4f, 0.92f), kCellIdle);
    light->AddComponent<CellLight>();
    return cell;
}

// A dish that the fill manager copies: the root takes taps in undo mode, child 0 shows it, and the
// check points under "Grids" are its footprint (the last one is never tested).
GameObject* MakeDishTemplate(Transform* holder, const FridgeLayout::Dish& d, int type) {
    // Type 0 is the plate because the layout parser insists on that order; types 1 to 4 are
    // glasses.
    const bool plate = type == 0;
    GameObject* dish = GameObject::Create(d.kind, holder);
    dish->SetTag(FillManager::kPlacedTag);
    dish->AddComponent<Rigidbody>()->isKinematic = true;
    auto* tapBox = dish->AddComponent<BoxCollider>();
    // A glass grows along z with the cells it takes. With two cells the box is 0.95 long and
    // centred at 0.25, so it spans -0.225 to 0.725 around check points at 0 and 0.5.
    tapBox->size =
        plate ? Vec3(kCellSpacing, 0.3f, kCellSpacing) : Vec3(0.45f, 0.8f, 0.45f + 0.5f * (d.cells - 1));
    tapBox->center = plate ? Vec3(0) : Vec3(0, 0.4f, 0.25f * (d.cells - 1));
    tapBox->SetEnabled(false);
    auto* ctrl = dish->AddComponent<DishObjectController>();
    ctrl->dishType = static_cast<DishObjectController::DishType>(type);
    ctrl->moneyCount = d.money;
    // The controller holds a normal and a "no room" material for the body and another pair for the
    // rim. The model starts on the normal body material below.
    ctrl->settable = Mat(d.kind, d.color);
    ctrl->unSettable = Mat(d.kind + " (no room)", Color{0.95f, 0.35f, 0.35f, 0.75f}, true);
    ctrl->secondMaterial = Mat(d.kind + " rim", Color{0.9f, 0.9f, 0.95f, 1});
    ctrl->secondUnsettable = Mat(d.kind + " rim (no room)", Color{0.8f, 0.3f, 0.3f, 0.75f}, true);

    // The model has to be created before "Grids", because it must be child 0 of the dish.
    GameObject* model;
    if (plate) {
        // A plate takes one cell: it is drawn inside that cell, not spread over its neighbours and
        // off the tray's edge.
        constexpr float kPlate = kCellSpacing * 0.92f;
        model = Box("Model", dish->transform(), Vec3(0, 0.05f, 0), Vec3(kPlate, 0.04f, kPlate), d.color,
                    PrimitiveMesh::Cylinder);
    } else {
        // One cell gives a length of 0.42 and two give 0.92. The model is shifted by 0.25 for the
        // second cell, the same shift as the tap box, so what is seen and what is tapped line up.
        const float len = 0.42f + kCellSpacing * (d.cells - 1);
        model = Box("Model", dish->transform(), Vec3(0, 0.35f, 0.25f * (d.cells - 1)), Vec3(0.4f, 0.35f, len),
                    d.color, d.cells > 1 ? PrimitiveMesh::Capsule : PrimitiveMesh::Cylinder);
    }
    // The model uses the very material the controller holds, not a copy with the same colour, so a
    // change to that material shows on the dish.
    model->GetComponent<MeshRenderer>()->SetSharedMaterial(ctrl->settable);
    // Only one-cell dishes get a lathe shape. A longer glass keeps the capsule, since a round
    // glass stretched to 0.92 by 0.4 would look squashed.
    if (plate || d.cells == 1) model->GetComponent<MeshRenderer>()->sharedMesh = plate ? PlateShape() : GlassShape();
    auto* outline = model->AddComponent<Outline>();
    outline->color = Color{1, 0.85f, 0.2f, 1};
    outline->width = 3;
    outline->SetEnabled(false);

    GameObject* grids = GameObject::Create("Grids", dish->transform());
    ctrl->Grids = grids;
    // One cell gives two points and two cells give three. The extra point at the end is needed
    // because the last is skipped: without it a one-cell dish would have nothing tested.
    std::vector<Vec3> points{Vec3(0)};
    if (d.cells > 1) points.push_back(Vec3(0, 0, kCellSpacing));
    points.push_back(Vec3(0));  // the last check point is never tested
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* p = GameObject::Create("Check " + std::to_string(i), grids->transform());
        p->SetLayer(kIgnoreRaycastLayer);
        p->transform()->SetLocalPosition(points[i]);
        auto* s = p->AddComponent<SphereCollider>();
        s->isTrigger = true;
        // The radius is small beside the 0.5 cell spacing, so a check point near the middle of a
        // cell does not reach the next one.
        s->radius = 0.05f;
        p->AddComponent<CheckPosition>();
    }
    return dish;
}

// A drawer faces the camera with its local -x: the tray slides out along x.
DrawerController* MakeDrawer(Transform* fridge, Transform* cellTemplateHolder, GameObject* cellTemplate,
                             const FridgeLayout& layout, int index) {
    const FridgeLayout::Drawer& values = layout.drawers[index];
    // Drawers fill each row before starting the next. With 2 columns, index 3 lands in column 1,
    // row 1.
    const int column = index % layout.columns;
    const int row = index / layout.columns;
    const float w = layout.drawerWidth, h = layout.drawerHeight;
    // Columns are centred on the fridge and rows go downwards. With the default sizes, two columns
    // sit at x -2.75 and 2.75, and the second row is 3.5 below the first.
    const float x = (column - (layout.columns - 1) * 0.5f) * (w + 0.3f);
    const float y = -row * (h + 0.3f);

    GameObject* d = GameObject::Create("Drawer " + std::to_string(index), fridge);
    d->SetTag(FillManager::kDrawerTag);
    d->transform()->SetLocalPosition(Vec3(x, y, 0));
    d->transform()->SetLocalRotation(math::Euler(0, -90, 0));
    auto* hit = d->AddComponent<BoxCollider>();
    // The box is deeper than the shell so that it also takes in the closed covers: its front is at
    // x -1.75, while the panels' outer face is at -1.71.
    hit->size = Vec3(kTrayDepth + 0.4f, h, w);
    Box("Shell", d->transform(), Vec3(0.1f, 0, 0), Vec3(kTrayDepth + 0.2f, h, w), kFridgeWhite);

    // Covers hinge on their top edge (one) or on their outer edges (two).
    std::vector<Ref<GameObject>> covers;
    // This comes to -1.66. The shell's front face is at -1.55 and the panels are 0.1 thick, so
    // their backs stand at -1.61, clear of the shell by 0.06.
    const float front = -(kTrayDepth + 0.2f) * 0.5f - 0.05f + 0.1f - 0.06f;
    if (values.covers == 1) {
        GameObject* hinge = GameObject::Create("Cover", d->transform());
        hinge->transform()->SetLocalPosition(Vec3(front, h * 0.5f - 0.05f, 0));
        // The panel hangs by half its own height, h - 0.2, which puts its top edge exactly on the
        // hinge. Turning the hinge then swings the panel about that edge.
        Box("Panel", hinge->transform(), Vec3(0, -h * 0.5f + 0.1f, 0), Vec3(0.1f, h - 0.2f, w - 0.2f),
            kDrawerFront);
        Box("Handle", hinge->transform(), Vec3(-0.1f, -h * 0.8f, 0), Vec3(0.12f, 0.18f, w * 0.4f),
            Color{0.6f, 0.7f, 0.85f, 1});
        covers.emplace_back(hinge);
    } else {
        for (int side : {-1, 1}) {
            GameObject* hinge = GameObject::Create(side < 0 ? "Cover L" : "Cover R", d->transform());
            hinge->transform()->SetLocalPosition(Vec3(front, 0, side * (w * 0.5f - 0.05f)));
            // The panel reaches from its outer hinge towards the middle. At a width of 5.2 the
            // right hinge is at 2.55 and the panel spans 0.075 to 2.525, which leaves a gap of
            // 0.15 between the two doors.
            GameObject* panel = Box("Panel", hinge->transform(), Vec3(0, 0, -side * (w * 0.25f - 0.05f)),
                                    Vec3(0.1f, h - 0.2f, w * 0.5f - 0.15f), kDrawerFront);
            panel->GetComponent<MeshRenderer>()->figure =
                HandleOn(Vec3(-0.09f, 0, -side * (w * 0.25f - 0.22f)), Vec3(0.1f, h * 0.4f, 0.12f));
            covers.emplace_back(hinge);
        }
    }

    const int rows = values.gridCount / DrawerController::kColumns;
    // The tray is an unscaled, undrawn parent for the base and the cells, so moving it carries
    // them along and their sizes stay in drawer units. Only its own renderer is off; the base is
    // still drawn.
    GameObject* tray = Box("Tray", d->transform(), Vec3(0), Vec3(1), kTrayColour);
    tray->transform()->SetLocalScale(Vec3(1));
    tray->GetComponent<MeshRenderer>()->SetEnabled(false);
    // Four rows give a base 2.3 wide. The minimum of 1 keeps a visible tray in a drawer with no
    // cells.
    Box("Base", tray->transform(), Vec3(0, -0.05f, 0),
        Vec3(kTrayDepth, 0.1f, std::max(1.f, rows * kCellSpacing + 0.3f)), kTrayColour);
    GameObject* grid = GameObject::Create("Grid", tray->transform());
    // Cells sit at z 2.6 .. 2.6 - 0.5 (rows - 1): centre them on the tray.
    grid->transform()->SetLocalPosition(Vec3(0, 0.1f, -(2.6f - 0.25f * (rows - 1))));

    d->SetActive(false);  // designer values first, then the drawer wakes
    auto* ctrl = d->AddComponent<DrawerController>();
    ctrl->covers = covers;
    ctrl->drainer = tray;
    ctrl->grid = grid;
    ctrl->gridPrefab = cellTemplate;
    ctrl->gridCount = values.gridCount;
    ctrl->isLittleDrawer = values.little;
    // A price of 0 builds no lock and leaves the controller's lock fields as they were. The layout
    // parser requires that price for the first drawer.
    if (values.price > 0) {
        GameObject* lock = GameObject::Create("Lock", d->transform());
        lock->transform()->SetLocalPosition(Vec3(front - 0.2f, 0, 0));
        GameObject* shackle = Box("Shackle", lock->transform(), Vec3(0, 0.35f, 0), Vec3(0.15f, 0.5f, 0.6f),
                                  Color{0.75f, 0.75f, 0.8f, 1});
        (void)shackle;
        GameObject* body =
            Box("Body", lock->transform(), Vec3(0), Vec3(0.25f, 0.6f, 0.8f), Color{0.95f, 0.75f, 0.2f, 1});
        // Kinematic, so the lock body is not pulled down by gravity while it hangs on the drawer.
        body->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* priceUi = GameObject::Create("Price", d->transform());
        priceUi->transform()->SetLocalPosition(Vec3(front - 0.35f, -0.7f, 0));
        GameObject* text = GameObject::Create("PriceText", priceUi->transform());
        // This undoes the drawer's own -90 degree turn, so the text lies in the same plane as the
        // screen rather than along the slide.
        text->transform()->SetLocalRotation(math::Euler(0, 90, 0));
        auto* label = text->AddComponent<TextLabel>();
        label->fontSize = 0.6f;
        label->rectSize = Vec2(3, 0.8f);
        label->color = Color{0.15f, 0.2f, 0.35f, 1};
        label->bold = true;
        Box("Gem", priceUi->transform(), Vec3(0, 0, -0.9f), Vec3(0.25f), Color{0.35f, 0.85f, 0.95f, 1},
            PrimitiveMesh::Sphere);
        ctrl->locker = lock;
        ctrl->lockerUI = priceUi;
        ctrl->lockerText = text;
        ctrl->drawerMoneyValue = values.price;
    }
    d->SetActive(true);
    (void)cellTemplateHolder;
    return ctrl;
}

// Builds one box of the rack with all its dish models hidden. The box is inactive while its
// controller is added, so the dish type is set before the controller wakes.
DishController* MakeDishBox(Transform* rack, const FridgeLayout::Dish& d, int type, int models) {
    // The crate is the box's own renderer; its dish models are its only children, so they undo
    // the crate's scale to keep their own shape.
    const Vec3 crate{3.6f, 0.7f, 1.6f};
    // Divides a size or offset by the crate's scale, so that the parent's scaling brings it back.
    // The crate is then set to 0.85 of that scale, so the models keep their proportions but come
    // out at 85 percent of the sizes written here.
    auto local = [&](Vec3 v) { return Vec3(v.x / crate.x, v.y / crate.y, v.z / crate.z); };
    GameObject* box = CreatePrimitive(d.kind + " box", PrimitiveMesh::Cube, Vec3(0), crate,
                                      Color{0.55f, 0.72f, 0.95f, 1}, rack);
    box->SetTag(FillManager::kDishTag);
    box->transform()->SetLocalPosition(Vec3(5.f * type, 0.1f, 0));
    box->transform()->SetLocalScale(crate * 0.85f);
    auto* col = box->AddComponent<BoxCollider>();
    col->size = Vec3(1, 2.4f, 1.2f);
    col->center = Vec3(0, 0.6f, 0);
    col->SetEnabled(false);  // a box with nothing to show takes no taps
    for (int i = 0; i < models; ++i) {
        // Spreads the models evenly from -1.4 to 1.4; six of them stand 0.56 apart. The max avoids
        // dividing zero by zero when there is a single model, which then stands at -1.4.
        const float x = -1.4f + 2.8f * static_cast<float>(i) / static_cast<float>(std::max(1, models - 1));
        GameObject* m;
        if (type == 0) {
            m = Box("Plate " + std::to_string(i), box->transform(), local(Vec3(x, 0.75f, 0)),
                    local(Vec3(0.9f, 0.08f, 0.9f)), d.color, PrimitiveMesh::Cylinder);
            // On edge, facing the camera: the disc's axis along z.
            m->transform()->SetLocalRotation(math::Euler(90, 0, 0));
            // After the quarter turn the plate's y runs along the crate's z and its z along the
            // crate's y, so the two divisors swap. With the plain conversion the disc would come
            // out oval.
            m->transform()->SetLocalScale(Vec3(0.9f / crate.x, 0.08f / crate.z, 0.9f / crate.y));
            m->GetComponent<MeshRenderer>()->sharedMesh = PlateShape();
        } else {
            const float tall = type >= 3 ? 0.45f : 0.35f;
            m = Box("Glass " + std::to_string(i), box->transform(), local(Vec3(x, 0.35f + tall, 0)),
                    local(Vec3(0.38f, tall, 0.38f)), d.color, PrimitiveMesh::Cylinder);
            m->GetComponent<MeshRenderer>()->sharedMesh = GlassShape();
        }
        m->SetActive(false);
    }
    box->SetActive(false);
    auto* ctrl = box->AddComponent<DishController>();
    ctrl->dishType = static_cast<DishController::DishType>(type);
    box->SetActive(true);
    return ctrl;
}

RectTransform* UiNode(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->AnchorTo(anchor, offset);
    rt->SetSizeDelta(size);
    return rt;
}

}  // namespace

// Builds the level from a layout that has passed the parser: it divides by the column count and
// reads five dishes without checking. The order follows the references: the cell template comes
// before the drawers that take it, and the fill manager comes last because it points at the rack,
// boxes, drawers, camera and tutorial.
void BuildFridgeScene(VariableStore& variables, const FridgeLayout& layout) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.72f, 0.86f, 0.97f, 1};
    camera->sky = true;
    cam->transform()->SetPosition(layout.cameraPosition);
    cam->transform()->SetRotation(math::Euler(layout.cameraPitch, 0, 0));

    CreatePrimitive("Floor", PrimitiveMesh::Cube, layout.fridgePosition + Vec3(0, -14, 0), Vec3(60, 1, 60),
                    Color{0.85f, 0.8f, 0.74f, 1});
    // Rounds up so that a part-filled last row counts: 5 drawers in 2 columns make 3 rows.
    const int rows = (static_cast<int>(layout.drawers.size()) + layout.columns - 1) / layout.columns;
    const float bodyW = layout.columns * (layout.drawerWidth + 0.3f) + 0.6f;
    const float bodyH = rows * (layout.drawerHeight + 0.3f) + 1.2f;
    GameObject* fridge = GameObject::Create("Drawers");
    fridge->transform()->SetPosition(layout.fridgePosition + Vec3(0, 10, 0));
    CreatePrimitive(
        "Fridge", PrimitiveMesh::Cube,
        layout.fridgePosition + Vec3(0, 10 - bodyH * 0.5f + layout.drawerHeight * 0.5f + 0.6f, 2.4f),
        Vec3(bodyW, bodyH, 4.f), kFridgeWhite);

    GameObject* holder = GameObject::Create("Templates");
    // Switched off before anything is added, so the cell and dish templates below it do not run or
    // show in the level.
    holder->SetActive(false);
    GameObject* cellTemplate = MakeCellTemplate(holder->transform());
    for (int i = 0; i < static_cast<int>(layout.drawers.size()); ++i)
        MakeDrawer(fridge->transform(), holder->transform(), cellTemplate, layout, i);

    GameObject* rack =
        CreatePrimitive("Rack", PrimitiveMesh::Cube, Vec3(0), Vec3(1), Color{0.45f, 0.55f, 0.7f, 1});
    // The rack is an unscaled, undrawn parent. The shelf below is what is seen, and the boxes keep
    // their own sizes.
    rack->GetComponent<MeshRenderer>()->SetEnabled(false);
    rack->SetTag(FillManager::kRackTag);
    rack->transform()->SetPosition(layout.fridgePosition + Vec3(-4, -3.6f, -8));
    // The boxes stand at x 0, 5, 10, 15 and 20, so a shelf of 28 centred on 10 reaches 4 past the
    // first and last.
    Box("Shelf", rack->transform(), Vec3(10, -0.5f, 0), Vec3(28, 0.3f, 2.2f), Color{0.45f, 0.55f, 0.7f, 1});
    auto* rackHit = rack->AddComponent<BoxCollider>();
    rackHit->size = Vec3(28, 0.6f, 2.2f);
    rackHit->center = Vec3(10, -0.5f, 0);
    std::vector<Ref<GameObject>> boxes;
    for (int type = 0; type < 5; ++type)
        boxes.emplace_back(
            MakeDishBox(rack->transform(), layout.dishes[type], type, layout.boxModels)->gameObject());

    PanelSetBuilder::Options options;
    options.startOnGamePlay = true;
    options.showRetryButton = false;
    options.openLevelSlider = false;
    PanelSetBuilder::Result set = PanelSetBuilder::Build(variables, options);

    // The tutorial: a caption and a hand that the fill manager moves between screen positions.
    Transform* ui = set.safeArea->transform();
    // The caption sits in the free band above the buttons, never over the drawers it talks about.
    RectTransform* caption = UiNode("TutorialText", ui, {0.5f, 0}, {0, 230}, {1000, 150});
    auto* text = caption->gameObject()->AddComponent<TextLabel>();
    text->text = "Open a drawer, pick a box\nand drag the dishes onto the tray";
    text->fontSize = 50;
    text->wordWrap = false;
    text->color = Color{0.12f, 0.2f, 0.38f, 1};
    text->bold = true;
    // The hand hangs from the canvas and not from the safe area like the caption, and starts
    // hidden.
    RectTransform* hand = UiNode("TutorialHand", set.canvas->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto* handImage = hand->gameObject()->AddComponent<Image>();
    handImage->SetPicture("hand_tap");
    // Keeps the hand picture from taking the taps meant for what it points at.
    handImage->raycastTarget = false;
    hand->gameObject()->SetActive(false);

    GameObject* fillObj = GameObject::Create("FillManager");
    fillObj->transform()->SetPosition(layout.cameraPosition +
                                      Vec3(0, -30, 0));  // new dishes wait out of sight
    // Kept inactive until every reference is set, so the manager does not wake with empty fields.
    fillObj->SetActive(false);
    auto* fill = fillObj->AddComponent<FillManager>();
    // Templates are added in type order, so a dish's index in this list equals its type, as it
    // does in the list of boxes.
    for (int type = 0; type < 5; ++type)
        fill->dishes.emplace_back(MakeDishTemplate(holder->transform(), layout.dishes[type], type));
    fill->DishBoxes = boxes;
    fill->dishesParent = rack;
    fill->drawers = fridge;
    fill->levelCamera = cam;
    fill->tutorial = hand->gameObject();
    fill->tutorialText = caption->gameObject();
    fillObj->SetActive(true);
}

}  // namespace suds::content
