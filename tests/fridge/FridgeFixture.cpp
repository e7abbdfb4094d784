// FridgeFixture: the scene builder of the small test fridge.
#include "fridge/FridgeFixture.h"

#include <tuple>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "fridge/CheckPosition.h"
#include "fridge/GridController.h"
#include "ui/GameOverPanel.h"

namespace suds::test {

// Builds a playable fridge scene in code and gives tests the means to tap it and read it back.
// Build stores its preference, sends both next-level events to one counter, loads the scene
// through BuildScene and runs a frame. BuildScene goes from camera and controllers to panels,
// drawers and dish boxes, and ends with FillManager, which refers to most of them. Components that
// need their values on waking are added to inactive objects, filled in and then switched on. The
// options drawerPrice, gridCount and glassFootprint are read during the load, so a test sets them
// before Build.
void FridgeFixture::Build() {
    prefs().SetFloat("Version", 1);  // not a first run: the first-run defaults would clear the counts
    FillManager::NextButton.Add(nullptr, [this] { ++nextLevelRequests; });
    DrawerController::OnNextButtonPressed.Add(nullptr, [this] { ++nextLevelRequests; });
    LoadScene("FillTheFridge", [this](Scene&) { BuildScene(); });
    Frames(1);
}

// Projects through the main camera, so the scene must be loaded first. The depth in p.z is dropped
// because a tap needs only x and y.
Vec2 FridgeFixture::ScreenOf(GameObject* obj) const {
    Vec3 p = Camera::main()->WorldToScreenPoint(obj->transform()->position());
    return Vec2(p.x, p.y);
}

// The tap point is worked out from where the drawer stands at the moment of the call. The two
// seconds then let the opening movement finish, so cells can be tapped right after the return.
void FridgeFixture::OpenDrawer(int i) {
    TapOn(drawers[i]->gameObject());
    RunFor(2.f);
}

GameObject* FridgeFixture::Cell(int drawer, int column, int row) const {
    // A tray has six columns, and its cells are children of the grid in column order. With 12
    // cells there are 2 rows, so column 3, row 1 is child 3 * 2 + 1 = 7. The division drops a
    // remainder, so gridCount has to be a multiple of 6 for the sum to hold.
    const int rows = gridCount / 6;
    Transform* t = drawers[drawer]->grid->transform()->GetChild(column * rows + row);
    return t ? t->gameObject() : nullptr;
}

// Looks at the direct children of the grid. Each of them must carry a GridController, as the cell
// template from MakeDrawer does, because the result of GetComponent is used unchecked.
int FridgeFixture::TakenCells(int drawer) const {
    int n = 0;
    for (Transform* t : drawers[drawer]->grid->transform()->children())
        if (!t->gameObject()->GetComponent<GridController>()->isAvaliable) ++n;
    return n;
}

// Makes a dish to be cloned, not one in play: it hangs under the holder, which BuildScene keeps
// inactive. Its collider and outline start disabled.
GameObject* FridgeFixture::MakeDishTemplate(Transform* holder, const std::string& name,
                                            DishObjectController::DishType type,
                                            std::vector<Vec3> checkPoints) {
    GameObject* dish = GameObject::Create(name, holder);
    dish->SetTag("Set");
    // Kinematic, so gravity and contacts do not move the dish; only code does.
    dish->AddComponent<Rigidbody>()->isKinematic = true;
    auto* box = dish->AddComponent<BoxCollider>();
    box->size = Vec3(0.4f);
    box->SetEnabled(false);
    auto* ctrl = dish->AddComponent<DishObjectController>();
    ctrl->dishType = type;
    ctrl->moneyCount = 5;
    ctrl->settable = std::make_shared<Material>("settable");
    ctrl->unSettable = std::make_shared<Material>("unSettable");
    GameObject* model = GameObject::Create("Model", dish->transform());
    model->AddComponent<MeshRenderer>();
    model->AddComponent<Outline>()->SetEnabled(false);
    // Grids stays at the dish's origin, so the check points below keep the dish-space coordinates
    // in which they were given.
    GameObject* grids = GameObject::Create("Grids", dish->transform());
    ctrl->Grids = grids;
    for (size_t i = 0; i < checkPoints.size(); ++i) {
        GameObject* p = GameObject::Create("Check " + std::to_string(i), grids->transform());
        p->SetLayer(2);
        p->transform()->SetLocalPosition(checkPoints[i]);
        auto* s = p->AddComponent<SphereCollider>();
        // As triggers the small spheres report what they overlap without pushing against it.
        s->isTrigger = true;
        s->radius = 0.05f;
        p->AddComponent<CheckPosition>();
    }
    return dish;
}

// Every call makes its own cell template under the holder, so the two drawers share no prefab. The
// cell is a trigger and carries the GridController that TakenCells reads.
DrawerController* FridgeFixture::MakeDrawer(Transform* parent, Transform* holder, int index, bool locked) {
    GameObject* cell = GameObject::Create("Cell", holder);
    cell->SetTag("DishPos");
    cell->transform()->SetLocalScale(Vec3(0.5f, 0.05f, 0.5f));
    cell->AddComponent<GridController>();
    cell->AddComponent<MeshRenderer>();
    cell->AddComponent<BoxCollider>()->isTrigger = true;

    GameObject* d = GameObject::Create("Drawer " + std::to_string(index), parent);
    d->SetTag("Drawer");
    // Index 0 stands at x = -3 and index 1 at x = 3, far enough apart for a tap on one to miss the
    // other's collider, which is 2 wide.
    d->transform()->SetLocalPosition(Vec3(-3.f + 6.f * index, -2, 0));
    d->AddComponent<BoxCollider>()->size = Vec3(2, 1, 0.2f);
    GameObject* cover = GameObject::Create("Cover", d->transform());
    cover->transform()->SetLocalPosition(Vec3(0, 0.5f, -0.2f));
    GameObject* tray = GameObject::Create("Tray", d->transform());
    GameObject* grid = GameObject::Create("Grid", tray->transform());
    grid->transform()->SetLocalPosition(Vec3(0, 0, -1.35f));
    DrawerController* ctrl = nullptr;
    {
        // Designer values go in before the drawer wakes: add it on an inactive object.
        d->SetActive(false);
        ctrl = d->AddComponent<DrawerController>();
        ctrl->covers = {cover};
        ctrl->drainer = tray;
        ctrl->grid = grid;
        ctrl->gridPrefab = cell;
        ctrl->gridCount = gridCount;
        // Only a locked drawer gets a lock, a price label and a price; for an open one these
        // fields keep their defaults.
        if (locked) {
            GameObject* lock = GameObject::Create("Lock", d->transform());
            GameObject* shackle = GameObject::Create("Shackle", lock->transform());
            shackle->AddComponent<Rigidbody>()->isKinematic = true;
            GameObject* ui = GameObject::Create("Price", d->transform());
            GameObject* text = GameObject::Create("PriceText", ui->transform());
            text->AddComponent<TextLabel>();
            ctrl->locker = lock;
            ctrl->lockerUI = ui;
            ctrl->lockerText = text;
            ctrl->drawerMoneyValue = drawerPrice;
        }
        d->SetActive(true);
    }
    return ctrl;
}

// The order matters: the holder must exist before the templates are made, and the drawers, rack
// and boxes before FillManager is given them.
void FridgeFixture::BuildScene() {
    camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition(Vec3(0, 0, -10));
    camera->AddComponent<Camera>();

    auto* gc = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
    // These four are the fixture's own shared variables, so a test can read or set the same
    // objects that the controller works with.
    gc->sessionCurrency = session;
    gc->gemSessionCurrency = gemSession;
    gc->totalCurrency = total;
    gc->GemTotalCurrency = gemTotal;
    auto* manager = GameObject::Create("Panels")->AddComponent<PanelManager>();
    auto* play = GameObject::Create("GamePlayPanel")->AddComponent<GamePlayPanel>();
    // Where the tutorial hand points last; no picture, so they never take a press meant for the fridge.
    for (auto [name, button, at] : {std::tuple{"Next", &play->nextButton, Vec3(470, 80, 0)},
                                    std::tuple{"Done", &play->doneButton, Vec3(70, 80, 0)}}) {
        // The tuple carries the address of the panel's button field, so one loop body can create
        // each button and store it in the right field.
        GameObject* b = GameObject::Create(name, play->transform());
        b->transform()->SetPosition(at);
        *button = b->AddComponent<Button>();
    }
    auto* over = GameObject::Create("GameOverPanel")->AddComponent<GameOverPanel>();
    manager->_panels = {play, over};
    manager->_startingPanel = play;

    // An inactive parent keeps the dish and cell templates out of play while they can still be
    // cloned.
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);

    GameObject* fridge = GameObject::Create("Drawers");
    drawers = {MakeDrawer(fridge->transform(), holder->transform(), 0, false),
               MakeDrawer(fridge->transform(), holder->transform(), 1, true)};

    GameObject* rack = GameObject::Create("Rack");
    rack->SetTag("Dishes");
    rack->transform()->SetPosition(Vec3(0, -4, 0));
    // Emptied first, so that a scene built again does not leave pointers to the boxes of the one
    // before.
    boxes.clear();
    for (int b = 0; b < 2; ++b) {
        GameObject* box = GameObject::Create(b == 0 ? "Plates" : "Glasses", rack->transform());
        box->SetTag("Dish");
        // The plate box stands at x = -1 and the glass box at x = 1, relative to the rack.
        box->transform()->SetLocalPosition(Vec3(-1.f + 2.f * b, 0, 0));
        auto* col = box->AddComponent<BoxCollider>();
        col->size = Vec3(1.5f, 1, 0.5f);
        for (int i = 0; i < 5; ++i)
            GameObject::Create("Model " + std::to_string(i), box->transform())->SetActive(false);
        // Switched off while the controller is added, so that it wakes with its dishType already
        // set.
        box->SetActive(false);
        auto* ctrl = box->AddComponent<DishController>();
        ctrl->dishType = b == 0 ? DishController::DishType::plate : DishController::DishType::glass_1;
        box->SetActive(true);
        boxes.push_back(ctrl);
    }

    GameObject* fillObj = GameObject::Create("FillManager");
    // Created last and kept inactive until every reference is in place, since the manager starts
    // working when line by line setup ends with SetActive(true).
    fillObj->SetActive(false);
    auto* f = fillObj->AddComponent<FillManager>();
    // The plate and glass templates are listed in the same order as the boxes below. The plate's
    // check points are fixed, while the glass takes its own from glassFootprint.
    f->dishes = {MakeDishTemplate(holder->transform(), "Plate", DishObjectController::DishType::plate,
                                  {Vec3(0), Vec3(0)}),
                 MakeDishTemplate(holder->transform(), "Glass", DishObjectController::DishType::glass_1,
                                  glassFootprint)};
    f->DishBoxes = {boxes[0]->gameObject(), boxes[1]->gameObject()};
    f->dishesParent = rack;
    f->drawers = fridge;
    f->levelCamera = camera;
    f->tutorial = GameObject::Create("Hand");
    f->tutorialText = GameObject::Create("Caption");
    fillObj->SetActive(true);
}

}  // namespace suds::test
