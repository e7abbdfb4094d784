// MergeScenes: the merge clicker, merge gate and runner merge scenes, made of primitives.
#include "content/MergeScenes.h"

#include <string>

#include "content/Looks.h"
#include "content/ModeScreens.h"
#include "content/PanelSetBuilder.h"
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/SplineFollower.h"
#include "engine/util/SplinePath.h"
#include "merge/AddBallUpgradeButtonController.h"
#include "merge/AddGateUpgradeButtonController.h"
#include "merge/AddObjectButtonController.h"
#include "merge/BallController.h"
#include "merge/GateRunController.h"
#include "merge/ClickerGamePlayPanel.h"
#include "merge/HolderController.h"
#include "merge/MergeAreaController.h"
#include "merge/MergeBallUpgradeButtonController.h"
#include "merge/MergeClickerGameController.h"
#include "merge/MergeGateController.h"
#include "merge/MergeGateGameController.h"
#include "merge/MergeRunnerPlayerController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGameManager.h"
#include "merge/RunnerMergeGateController.h"
#include "merge/RunnerMergeObstacleController.h"
#include "runner/ObstacleController.h"

namespace suds::content {

namespace {

// Builds the three merge scenes in code from MergeLayout values. RegisterMergeScenes gives the
// engine one closure per scene; when it runs, it takes the layout from the library and calls that
// scene's builder. A builder makes cameras and world objects, prefabs under an inactive Templates
// object, and the shared panel set, then adds the mode's buttons and joins them to its
// controllers. Order matters: several objects are switched off while a component gets its fields,
// and the clicker and gate modes swap the panel set's controller before wiring the rest.
constexpr Color kBlue{0.22f, 0.55f, 0.96f};
constexpr Color kGreen{0.27f, 0.78f, 0.38f};
constexpr Color kOrange{0.99f, 0.58f, 0.18f};
constexpr Color kInk{0.12f, 0.14f, 0.22f};
constexpr Color kBenchPad{0.78f, 0.84f, 0.93f};
// Canvas units (1080 × 1920 reference): the row of mode buttons at the bottom.
constexpr float kButtonRowY = -780;
// Three buttons at x = -340, 0 and 340 leave gaps of 40, and the outer edges at 490 stay inside
// the canvas's half width of 540. A wider button needs new x values in the scenes too.
constexpr Vec2 kButtonSize{300, 150};

// The position is set before LookAt, because the direction to the target depends on where the
// camera stands. Both are world values, even with a parent. The tag is the same for each camera
// made here, so a scene with two of them depends on their order and on which is active.
GameObject* MakeCamera(const std::string& name, Vec3 at, Vec3 lookAt, Color background,
                       Transform* parent = nullptr) {
    GameObject* cam = GameObject::Create(name, parent);
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = background;
    camera->sky = true;
    cam->transform()->SetPosition(at);
    cam->transform()->LookAt(lookAt);
    return cam;
}

// The position is applied afterwards as a local one, so it is relative to the parent, or to the
// world when there is none. Children of a box inherit its scale, so anything hung on a stretched
// box must allow for that.
GameObject* Box(const std::string& name, Transform* parent, Vec3 localPos, Vec3 scale, Color c,
                PrimitiveMesh mesh = PrimitiveMesh::Cube) {
    GameObject* o = CreatePrimitive(name, mesh, Vec3(0), scale, c, parent);
    o->transform()->SetLocalPosition(localPos);
    return o;
}

// A world label that turns to the camera.
TextLabel* WorldText(const std::string& name, Transform* parent, Vec3 localPos, const std::string& text,
                     float size, Vec2 box, Color colour) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->rectSize = box;
    label->color = colour;
    label->bold = true;
    label->faceCamera = true;
    label->wordWrap = false;
    label->outlineWidth = 0.15f;
    // White is only the starting outline; a caller can change it through the returned label, as
    // the obstacle signs do.
    label->outlineColor = Color{1, 1, 1, 1};
    return label;
}

// Each call makes a separate material, so changing one afterwards, as the balls do with their
// gloss, leaves the others as they were.
MaterialPtr Mat(const std::string& name, Color c, bool transparent = false) {
    auto m = std::make_shared<Material>(name, c);
    m->transparent = transparent;
    return m;
}

// Each call makes a separate variable. Whoever has to see the same level and price must be given
// this same pointer, not a second variable made from the same values. The limit is passed on as it
// is, -1 included.
std::shared_ptr<UpgradeVariable> MakeUpgrade(const MergeLayout::Upgrade& u) {
    auto v = std::make_shared<UpgradeVariable>(u.name);
    v->UpgradeName = u.name;
    v->UpgradeMaxLevel = u.maxLevel;
    v->InitialPrice = u.initialPrice;
    v->increasePerLevel = u.increasePerLevel;
    v->increaseOfIncrease = u.increaseOfIncrease;
    return v;
}

// The anchor is a point of the parent as a fraction of its size, and the offset counts from there
// with y upwards: {0.5, 1} with {0, -290} lies 290 units below the middle of the top edge.
TextLabel* UiText(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                  const std::string& text, float fontSize) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->AnchorTo(anchor, offset);
    rt->SetSizeDelta(size);
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    label->wordWrap = false;
    label->outlineWidth = 0.12f;
    label->outlineColor = Color{0.05f, 0.08f, 0.2f};
    return label;
}

// A purchase button of the mode on the gameplay panel: its name, level and price on its face.
template <class B>
B* AddBuyButton(Transform* panel, const std::string& name, float x, Color colour,
                const std::shared_ptr<UpgradeVariable>& upgrade) {
    Button* b = PanelSetBuilder::AddTextButton(panel, name, upgrade->UpgradeName, {x, kButtonRowY},
                                               kButtonSize, colour);
    // Relies on the order in which AddTextButton makes its children: the face is the button's
    // first child and the text is the face's first. When the face is missing or empty, the
    // controller is still returned, but without a name label and price text.
    Transform* face = b->transform()->GetChild(0);
    auto* controller = b->gameObject()->AddComponent<B>();
    controller->upgradeVar = upgrade;
    controller->upgradeButtonShownPanels = Panel::gamePlayPanel;
    if (face && face->childCount() > 0) {
        Transform* label = face->GetChild(0);
        // The name gives up 50 units of the face so that the price has a line of its own.
        if (auto* rt = label->gameObject()->GetComponent<RectTransform>()) rt->StretchToParent(0, 50, 0, 0);
        if (auto* text = label->gameObject()->GetComponent<TextLabel>()) {
            text->fontSize = 52;
            controller->buttonNameLabel = text;
        }
        controller->buttonPriceText = UiText("Price", face, {0.5f, 0}, {0, 34}, {260, 50}, "0", 40);
    }
    return controller;
}

// The panel set comes with the runner's controller; a mode with its own controller takes over its
// designer values and replaces it before the scene wakes.
template <class C>
C* ReplaceController(PanelSetBuilder::Result& set) {
    // The new component goes on the same object, so the object's place and children stay as they
    // are. set.controller is not pointed at the replacement, so callers must work with the
    // returned pointer.
    RunnerGameController* old = set.controller.Get();
    GameObject* obj = old->gameObject();
    C* c = obj->AddComponent<C>();
    // Only the fields listed here are carried over. A designer value added to RunnerGameController
    // later needs its own line, or the clicker and gate modes run with its default.
    c->Upgrades = old->Upgrades;
    c->sessionCurrency = old->sessionCurrency;
    c->gemSessionCurrency = old->gemSessionCurrency;
    c->totalCurrency = old->totalCurrency;
    c->GemTotalCurrency = old->GemTotalCurrency;
    c->audioSource = old->audioSource;
    c->source = old->source;
    c->passLevel = old->passLevel;
    c->collectableImagePrefab = old->collectableImagePrefab;
    c->collectableMoneyImagePrefab = old->collectableMoneyImagePrefab;
    c->moneyCollectSelection = old->moneyCollectSelection;
    c->instagramAccount = old->instagramAccount;
    // Comes last because the lines above still read from the old controller, and takes effect at
    // once so that two controllers never wait side by side for the scene to wake.
    DestroyImmediate(old);
    return c;
}

// A holder: a flat pad of `size` with a box that takes the pointer and the rays over it.
template <class H>
H* MakeHolder(const std::string& name, Vec3 at, float size, Color colour, bool transparent) {
    GameObject* h = CreatePrimitive(name, PrimitiveMesh::Plane, at, Vec3(size), colour);
    h->SetTag("Holder");
    // Each pad has a material of its own, so recolouring one holder does not tint its neighbours.
    h->GetComponent<MeshRenderer>()->SetMaterial(Mat(name, colour, transparent));
    auto* box = h->AddComponent<BoxCollider>();
    // In units of the pad's scale: a pad of size 1.8 gets a box 1.8 wide and 1.26 high. The centre
    // at half the height puts the bottom of the box on the pad.
    box->size = Vec3(1, 0.7f, 1);
    box->center = Vec3(0, 0.35f, 0);
    // The holder component is added while the object is off. Callers set holderType and gateScale
    // after this function returns, when the holder is active again.
    h->SetActive(false);
    H* holder = h->AddComponent<H>();
    h->SetActive(true);
    return holder;
}

// ---- Merge clicker ----

void BuildClickerBoard(MergeClickerGameController* c, const MergeLayout::Clicker& layout) {
    // The centre at -0.15 and a thickness of 0.3 put the table top at y = 0, the level the slots
    // and the merge point are placed on. The mesh is a unit box, since the transform's scale
    // already gives the size.
    Box("Table", nullptr, Vec3(0.25f, -0.15f, -1.4f), Vec3(6, 0.3f, 4.8f), Color{0.85f, 0.78f, 0.66f})
        ->GetComponent<MeshRenderer>()
        ->sharedMesh = Mesh::BevelledBox(Vec3(1), 0.1f);
    // Slots stand 0.5 apart from x = -2 and are 0.42 wide, which leaves 0.08 between them. The
    // step has to agree with the slotSpacing given to the ball below.
    for (int i = 0; i < MergeClickerGameController::kSlotCount; ++i)
        Box("Slot " + std::to_string(i), nullptr, Vec3(-2.f + 0.5f * i, 0.02f, 0), Vec3(0.42f, 0.02f, 0.42f),
            Color{0.6f, 0.52f, 0.42f}, PrimitiveMesh::Cylinder);
    // The mark takes x and z from the controller's own constant, so it follows when that point is
    // moved.
    Box("MergePoint", nullptr,
        Vec3(MergeClickerGameController::kMergePoint.x, 0.02f, MergeClickerGameController::kMergePoint.z),
        Vec3(0.7f, 0.05f, 0.7f), Color{1, 0.85f, 0.3f}, PrimitiveMesh::Cylinder);

    GameObject* templates = GameObject::Create("Templates");
    // The parent is switched off, not the ball, so the template stays out of play while a copy
    // placed elsewhere does not start out switched off itself.
    templates->SetActive(false);
    GameObject* ball = CreatePrimitive("Ball", PrimitiveMesh::Sphere, Vec3(0), Vec3(0.42f), Color::White(),
                                       templates->transform());
    auto* ctrl = ball->AddComponent<BallController>();
    // Low in front of the ball on even slots, over it on odd ones (in ball units: the ball is 0.42
    // across), so neighbouring labels never meet.
    ctrl->ballLevelText =
        WorldText("Level", ball->transform(), Vec3(0, -0.95f, -0.5f), "one", 0.6f, {2.3f, 0.8f}, kInk);
    // Has to equal the position the label was created with above. Scaled by 0.42, it is about 0.4
    // below the ball's centre and 0.21 in front of it.
    ctrl->labelOffset = Vec3(0, -0.95f, -0.5f);
    // A label is 2.3 * 0.42 = 0.97 wide. Slots of the same parity are 1.0 apart, so labels at the
    // same height just fit; adjacent slots are only 0.5 apart and need the two heights.
    ctrl->neighbourLabelOffset = Vec3(0, 1.5f, -0.3f);
    ctrl->slotSpacing = 0.5f;
    // The index is not checked, so the layout must bring at least kLevelCount colours. A
    // MergeLayout that nobody has filled has none. The order of the pushes makes the material's
    // index equal to the level's.
    for (int l = 0; l < BallController::kLevelCount; ++l) {
        MaterialPtr m = Mat(BallController::LevelName(l), layout.ballColors[static_cast<size_t>(l)]);
        m->gloss = 0.6f + 0.05f * static_cast<float>(l);  // polished balls, shinier a level up
        ctrl->ballMaterials.push_back(m);
    }
    c->ballPrefab = ball;
    c->gameSpeed = layout.gameSpeed;
    c->bounceIncome = layout.bounceIncome;
    // The layout counts levels from one and the controller from zero: a winLevel of 5 becomes
    // index 4. The goal text on the panel makes the same conversion.
    c->winLevel = layout.winLevel - 1;
    c->startBalls = layout.startBalls;
}

// The gameplay panel becomes the clicker's, with a full-screen button under everything else on it.
void MakeClickerPanel(PanelSetBuilder::Result& set, const MergeLayout::Clicker& layout) {
    GamePlayPanel* plain = set.gamePlay.Get();
    GameObject* obj = plain->gameObject();
    // The new panel is copied from the plain one, so it keeps the settings the builder made. That
    // has to happen before the plain one is destroyed.
    auto* panel = obj->AddComponent<ClickerGamePlayPanel>(*plain);
    DestroyImmediate(plain);
    // Destroying the plain panel has emptied the manager's reference to it, and that empty entry
    // is how its place in the list is found. The loop fills whatever entry is empty, so it must
    // run after the destruction and expects no other gaps.
    for (auto& p : set.manager->_panels)
        if (!p) p = panel;
    set.manager->_startingPanel = panel;
    set.gamePlay = panel;

    GameObject* press = GameObject::Create("ScreenPress", obj->transform());
    press->AddComponent<RectTransform>()->StretchToParent();
    auto* image = press->AddComponent<Image>();
    // The image is invisible and exists to be hit: the button needs a raycast target covering its
    // area.
    image->color = Color::Clear();
    image->raycastTarget = true;
    panel->screenPressButton = press->AddComponent<Button>();
    // Later siblings lie on top. Left as the newest child, this button would cover what the panel
    // already holds and take its taps. Buttons added to the panel afterwards land above it without
    // further care.
    press->transform()->SetAsFirstSibling();
    UiText("Goal", obj->transform(), {0.5f, 1}, {0, -290}, {960, 80},
           std::string("Merge up to a ball of level ") + BallController::LevelName(layout.winLevel - 1), 50);
    UiText("Hint", obj->transform(), {0.5f, 1}, {0, -370}, {960, 70}, "Every bounce pays - tap to bounce faster",
           40);
}

// ---- Merge gate ----

GameObject* MakeGateTemplate(Transform* parent, const MergeLayout::Gate& layout, float gateScale) {
    GameObject* gate = GameObject::Create("Gate", parent);
    auto* ctrl = gate->AddComponent<MergeGateController>();
    // Resting gates turn 90 degrees about y, so the body is wide along its own z and its face
    // towards the camera is its own +x.
    GameObject* body =
        Box("Body", gate->transform(), Vec3(0, 0.6f, 0), Vec3(0.12f, 0.9f, 1.1f), Color::White());
    body->GetComponent<MeshRenderer>()->SetMaterial(Mat("Gate body", Color::White()));
    const Color frame{0.3f, 0.32f, 0.4f};
    // One unit mesh serves the posts and the top bars, sized by their transforms. Being static, it
    // is made on the first call and kept for later builds of the scene, so it must not be changed
    // for a single gate.
    static const MeshPtr kRounded = Mesh::BevelledBox(Vec3(1), 0.25f);
    // The inner side of a post is at 0.62 - 0.08 = 0.54 and the body reaches 0.55, so they overlap
    // slightly and no gap shows.
    for (float side : {-0.62f, 0.62f})
        Box("Post", gate->transform(), Vec3(0, 0.65f, side), Vec3(0.2f, 1.3f, 0.16f), frame)
            ->GetComponent<MeshRenderer>()
            ->sharedMesh = kRounded;
    // Half of 1.44 is 0.72, just past the outer side of the posts at 0.70, so the bar caps both.
    Box("Top", gate->transform(), Vec3(0, 1.3f, 0), Vec3(0.24f, 0.14f, 1.44f), frame)
        ->GetComponent<MeshRenderer>()
        ->sharedMesh = kRounded;
    gate->AddComponent<Outline>()->width = 0;
    ctrl->gateMesh = body;
    TextLabel* label =
        WorldText("Version", gate->transform(), Vec3(0.3f, 0.6f, 0), "1", 0.7f, {1.2f, 0.9f}, Color::White());
    label->gameObject()->AddComponent<MeshRenderer>();
    ctrl->levelTextObject = label->gameObject();
    // Both lists are filled in version order, so one index picks the colour and the text material
    // that belong together. The text is the gate's colour at 45 percent, for example 0.8 becomes
    // 0.36, which keeps it readable against the body. gateColors must hold at least kVersionCount
    // entries.
    for (int v = 0; v < MergeGateController::kVersionCount; ++v) {
        const Color c = layout.gateColors[static_cast<size_t>(v)];
        ctrl->levelTextMaterials.push_back(
            Mat("Version " + std::to_string(v + 1), Color{c.r * 0.45f, c.g * 0.45f, c.b * 0.45f}));
        ctrl->objectMaterials.push_back(c);
    }
    // The punch is a quarter of the scale the gate rests at: 0.25 * 0.55 = 0.1375. The gateScale
    // passed in must therefore be the one set on the holders.
    ctrl->benchPunch = Vec3(0.25f * gateScale);
    ctrl->inGamePunch = Vec3(0.25f * gateScale);
    return gate;
}

// ---- Runner merge ----

GameObject* MakeObjectTemplate(Transform* parent, RunnerMergeGateController::ObjectTypes type,
                               const std::vector<Color>& colours) {
    const bool weapon = type == RunnerMergeGateController::ObjectType1;
    GameObject* obj = GameObject::Create(weapon ? "Weapon" : "Metal", parent);
    // The tag and objectType both say which kind this is and must agree.
    obj->SetTag(weapon ? Data::ObjectType1 : Data::ObjectType2);
    auto* ctrl = obj->AddComponent<RunnerMergeGateController>();
    ctrl->objectType = type;
    // One model per level, growing with it: weapons are blades and hammers, metals are ingots and gems.
    const PrimitiveMesh weaponShapes[] = {PrimitiveMesh::Cube,    PrimitiveMesh::Cylinder,
                                          PrimitiveMesh::Capsule, PrimitiveMesh::Capsule,
                                          PrimitiveMesh::Cube,    PrimitiveMesh::Sphere};
    // Both shape tables have six entries and are indexed by level, so a larger kVersionCount needs
    // more shapes here as well as more colours in the layout.
    const PrimitiveMesh metalShapes[] = {PrimitiveMesh::Cube,     PrimitiveMesh::Cube,
                                         PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                         PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere};
    // The models are made before the label, so child index l is the model of level l + 1. Adding
    // another child ahead of them would shift that.
    for (int l = 0; l < RunnerMergeGateController::kVersionCount; ++l) {
        // Runs from 0.6 at the first level to 0.6 + 0.08 * 5 = 1.0 at the sixth. A weapon uses it
        // as height and a metal as length, so the sixth weapon measures 0.25 by 1.0 by 0.5.
        const float grow = 0.6f + 0.08f * l;
        const Vec3 scale =
            weapon ? Vec3(0.25f, grow, 0.25f + 0.05f * l) : Vec3(0.5f, 0.25f + 0.05f * l, grow);
        // Raising the model by half its y scale keeps the foot of a cube on the object's origin at
        // each level, instead of letting it sink as it grows.
        GameObject* model =
            Box("Level " + std::to_string(l + 1), obj->transform(), Vec3(0, scale.y * 0.5f, 0), scale,
                colours[static_cast<size_t>(l)], weapon ? weaponShapes[l] : metalShapes[l]);
        // Only the first level's model starts visible; the others wait as inactive children.
        model->SetActive(l == 0);
    }
    GameObject* carrier = GameObject::Create("Label", obj->transform());
    carrier->transform()->SetLocalPosition(Vec3(0, 1.25f, 0));
    WorldText("Number", carrier->transform(), Vec3(0), "1", 0.5f, {1, 0.7f}, kInk);
    ctrl->outline = obj->AddComponent<Outline>();
    ctrl->outline->width = 0;
    return obj;
}

}  // namespace

void BuildMergeClickerScene(VariableStore& variables, const MergeLayout& layout, bool developer) {
    MakeCamera("Main Camera", Vec3(0.25f, 3.2f, -7.2f), Vec3(0.25f, 0.9f, -0.6f), Color{0.93f, 0.88f, 0.8f});
    ModeScreens screens = ModeScreens::Build(variables, &ModeScreens::ReloadRound);
    PanelSetBuilder::Result& set = screens.set;
    auto* controller = ReplaceController<MergeClickerGameController>(set);
    controller->resultText = screens.resultText;
    BuildClickerBoard(controller, layout.clicker);
    MakeClickerPanel(set, layout.clicker);
    // Read after MakeClickerPanel, which has destroyed the first gameplay panel and pointed
    // set.gamePlay at the new one.
    Transform* hud = set.gamePlay->transform();
    auto addBall = MakeUpgrade(layout.clicker.addBall);
    auto mergeBall = MakeUpgrade(layout.clicker.mergeBall);
    // The controller gets the same variables as the two buttons below, so what a purchase changes
    // is what the controller sees.
    controller->roundUpgrades = {addBall, mergeBall};
    AddBuyButton<AddBallUpgradeButtonController>(hud, "AddBall", -170, kBlue, addBall);
    AddBuyButton<MergeBallUpgradeButtonController>(hud, "MergeBall", 170, kOrange, mergeBall);
    ModeScreens::AddDeveloperMoney(hud, layout.developerMoney, developer);
}

void BuildMergeGateScene(VariableStore& variables, const MergeLayout& layout, bool developer) {
    const MergeLayout::Gate& g = layout.gate;
    // Far enough that a dragged gate, 15 units out, floats well above the holders it aims at, and
    // steep enough that the rays under the pointer fall on the holder it points at, not the row in front.
    GameObject* cam = MakeCamera("Main Camera", Vec3(0, 22, -12.5f), Vec3(0, 0, 3.6f), Color{0.7f, 0.85f, 0.95f});
    cam->GetComponent<Camera>()->fieldOfView = 45;
    constexpr float kRoadStart = 1.6f;
    constexpr float kPlaceSpacing = 2.6f;
    // With three places: 1.6 + 2.6 * 3 + 1.2 = 10.6. The places stand at z = 2.8, 5.4 and 8.0, so
    // the road runs on 2.6 past the last one. The floor ends at z = 11, so more places also need a
    // longer floor.
    const float roadEnd = kRoadStart + kPlaceSpacing * static_cast<float>(g.inGameHolders) + 1.2f;
    Box("Floor", nullptr, Vec3(0, -0.3f, 2), Vec3(11, 0.4f, 18), Color{0.9f, 0.92f, 0.95f});
    Box("Road", nullptr, Vec3(0, -0.08f, (kRoadStart + roadEnd) * 0.5f), Vec3(2.6f, 0.05f, roadEnd - kRoadStart),
        Color{0.55f, 0.6f, 0.7f});
    WorldText("RoadTitle", nullptr, Vec3(2.7f, 0.5f, kRoadStart + 1.2f), "ROAD", 0.7f, {3, 1}, kInk);
    WorldText("BenchTitle", nullptr, Vec3(0, 0.5f, 0.5f), "BENCH", 0.6f, {3, 1}, kInk);

    // The bench first: the registry fills bench holders in scene order.
    constexpr float kPad = 1.8f;
    constexpr float kGateScale = 0.55f;
    // Centres the first row on what it really holds. Eight holders give x = -3.6, -1.2, 1.2 and
    // 3.6 in two rows; three give -2.4, 0 and 2.4. A last row that is not full starts at the left,
    // under the first.
    const int columns = std::min(g.benchHolders, 4);
    for (int i = 0; i < g.benchHolders; ++i) {
        const int row = i / 4, column = i % 4;
        const float x = (column - (columns - 1) * 0.5f) * 2.4f;
        auto* h = MakeHolder<HolderController>("Bench " + std::to_string(i + 1),
                                               Vec3(x, 0, -1.2f - 2.4f * row), kPad, kBenchPad, false);
        h->holderType = HolderController::mergeArea;
        h->gateScale = kGateScale;
    }
    // The level's places stand one after another on the road the run takes.
    for (int i = 0; i < g.inGameHolders; ++i) {
        auto* h = MakeHolder<HolderController>("Place " + std::to_string(i + 1),
                                               Vec3(0, 0, kRoadStart + 1.2f + kPlaceSpacing * i), kPad,
                                               HolderController::kIdleColor, true);
        h->holderType = HolderController::inGame;
        h->gateScale = kGateScale;
    }
    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    GameObject* areaObj = GameObject::Create("MergeArea");
    // The area stays off until its prefab and its number of starting gates are set, so it cannot
    // start without them.
    areaObj->SetActive(false);
    auto* area = areaObj->AddComponent<MergeAreaController>();
    area->objectPrefab = MakeGateTemplate(templates->transform(), g, kGateScale);
    area->startGates = g.startGates;
    areaObj->SetActive(true);

    // The runner: the runner levels' spline following, on a straight road through the places.
    GameObject* road = GameObject::Create("RunRoad");
    auto* path = road->AddComponent<SplinePath>();
    // The middle point lies halfway between the ends, so the spline stays straight. It covers
    // exactly the length of the road box.
    path->SetPoints({Vec3(0, 0, kRoadStart), Vec3(0, 0, (kRoadStart + roadEnd) * 0.5f), Vec3(0, 0, roadEnd)});
    GameObject* runnerObj = GameObject::Create("GateRunner");
    auto* follower = runnerObj->AddComponent<SplineFollower>();
    follower->spline = path;
    Box("Body", runnerObj->transform(), Vec3(0, 0.9f, 0), Vec3(0.8f, 0.9f, 0.8f), Color{0.98f, 0.6f, 0.25f},
        PrimitiveMesh::Capsule);

    ModeScreens screens = ModeScreens::Build(variables, &ModeScreens::ReloadRound);
    PanelSetBuilder::Result& set = screens.set;
    // The returned controller is not needed: in this mode the result text and the round's upgrade
    // go to GateRunController below.
    ReplaceController<MergeGateGameController>(set);
    Transform* hud = set.gamePlay->transform();
    auto addGate = MakeUpgrade(g.addGate);
    AddBuyButton<AddGateUpgradeButtonController>(hud, "AddGate", -170, kBlue, addGate);
    Button* run = PanelSetBuilder::AddTextButton(hud, "StartRun", "RUN", {170, kButtonRowY}, kButtonSize, kGreen);
    TextLabel* status = UiText("RunStatus", hud, {0.5f, 1}, {0, -300}, {1000, 80}, "", 40);
    std::string table;
    // Joins the pays into one line, such as "1: 5   2: 12   3: 30". The cast drops fractions, so
    // 12.5 is shown as 12, while the run receives the unrounded values.
    for (size_t v = 0; v < g.gatePay.size(); ++v)
        table += (v ? "   " : "") + std::to_string(v + 1) + ": " + std::to_string(static_cast<int>(g.gatePay[v]));
    UiText("PayTable", hud, {0.5f, 1}, {0, -370}, {1000, 70}, "A gate pays by version   " + table, 36);

    GameObject* runObj = GameObject::Create("GateRun");
    // Off until the runner, pays, texts and button are all assigned, for the same reason as the
    // merge area above. addGate is the variable the purchase button holds, not a copy.
    runObj->SetActive(false);
    auto* gateRun = runObj->AddComponent<GateRunController>();
    gateRun->runner = follower;
    gateRun->runSpeed = g.runSpeed;
    gateRun->gatePay = g.gatePay;
    gateRun->winPay = g.winPay;
    gateRun->statusText = status;
    gateRun->resultText = screens.resultText;
    gateRun->runButton = run;
    gateRun->roundUpgrades = {addGate};
    runObj->SetActive(true);
    ModeScreens::AddDeveloperMoney(hud, layout.developerMoney, developer);
}

void BuildRunnerMergeScene(VariableStore& variables, const MergeLayout& layout, bool developer) {
    const MergeLayout::Runner& r = layout.runner;
    // The run's camera rides with the character and is first in the scene, so it is the main
    // camera once the start button shows it.
    GameObject* track = GameObject::Create("Track");
    auto* path = track->AddComponent<SplinePath>();
    path->SetPoints({Vec3(0), Vec3(0, 0, r.trackLength * 0.5f), Vec3(0, 0, r.trackLength)});
    GameObject* rider = GameObject::Create("PlayerRoot");
    auto* follower = rider->AddComponent<SplineFollower>();
    follower->spline = path;
    // The rider still stands at the origin, so these world values are also the camera's offset
    // from the rider. Moving the rider before this line would change the view during the run.
    GameObject* playerCam = MakeCamera("PlayerCamera", Vec3(0, 5.5f, -7), Vec3(0, 0, 6),
                                       Color{0.62f, 0.82f, 0.96f}, rider->transform());
    // While this camera is off, the bench camera, which has the same tag, is the one in use.
    playerCam->SetActive(false);
    GameObject* benchCam =
        MakeCamera("Main Camera", Vec3(0, 9, -10.5f), Vec3(0, 0, -4.6f), Color{0.62f, 0.82f, 0.96f});
    (void)benchCam;

    GameObject* body = CreatePrimitive("Player", PrimitiveMesh::Capsule, Vec3(0), Vec3(0.8f, 0.9f, 0.8f),
                                       Color{0.98f, 0.6f, 0.25f}, rider->transform());
    body->transform()->SetLocalPosition(Vec3(0, 0.9f, 0));
    auto* look = body->GetComponent<MeshRenderer>();
    look->figure = CharacterLimbs(0.41f, Color{0.98f, 0.6f, 0.25f}, Color{0.2f, 0.3f, 0.55f}, Color{1.f, 0.82f, 0.66f});
    look->contactShadow = 1.2f;
    // Kinematic, so the follower and the player controller move the body rather than physics. The
    // obstacles, coins and finish carry only trigger boxes; this is the rigidbody they meet.
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<BoxCollider>()->isTrigger = true;
    // Off while the controller gets its speed and limits, which are shared variables that do not
    // exist until the lines below create them.
    body->SetActive(false);
    auto* player = body->AddComponent<MergeRunnerPlayerController>();
    player->playerSpeed = std::make_shared<FloatVariable>("mergeRunnerSpeed");
    player->playerSpeed->Value = r.playerSpeed;
    player->platformLimits = std::make_shared<ClampVariable>("mergeRunnerLimits");
    // At the default limit of 2 the body's side is at 2.4, inside the rails, whose inner faces are
    // at 2.55. Wider limits in the layout need a wider track here.
    player->platformLimits->MinValue = r.platformMin;
    player->platformLimits->MaxValue = r.platformMax;
    body->SetActive(true);

    // The floor starts at z = -3.5 and ends with the track: for a length of 60, the centre is
    // 28.25 and the size 63.5. The extra stretch lies under the starting point, and the rails use
    // the same sums.
    Box("TrackFloor", nullptr, Vec3(0, -0.1f, r.trackLength * 0.5f - 1.75f),
        Vec3(5.2f, 0.2f, r.trackLength + 3.5f), Color{0.93f, 0.94f, 0.97f});
    for (float side : {-2.7f, 2.7f})
        Box("Rail", nullptr, Vec3(side, 0.1f, r.trackLength * 0.5f - 1.75f),
            Vec3(0.3f, 0.4f, r.trackLength + 3.5f), Color{0.5f, 0.62f, 0.85f});
    // Each obstacle shows the weapon level that breaks it.
    for (size_t i = 0; i < r.obstacles.size(); ++i) {
        const MergeLayout::Runner::Obstacle& o = r.obstacles[i];
        GameObject* block = Box("Obstacle " + std::to_string(i + 1), nullptr, Vec3(o.x, 0.6f, o.z),
                                Vec3(o.width, 1.2f, 0.6f), Color{0.93f, 0.32f, 0.33f});
        block->SetTag("Obstacle");
        block->AddComponent<BoxCollider>()->isTrigger = true;
        block->AddComponent<ObstacleController>();
        block->AddComponent<RunnerMergeObstacleController>()->strength = o.strength;
        GameObject* sign = GameObject::Create("Strength", block->transform());
        // In units of the stretched block: 0.75 * 1.2 = 0.9 above its centre, and 0.6 * 0.6 = 0.36
        // in front, just clear of the face at 0.3.
        sign->transform()->SetLocalPosition(Vec3(0, 0.75f, -0.6f));
        // Undoes the block's scale so that the text is not stretched: a block of width 2 gives the
        // sign an x scale of 0.5, and the two multiply to 1. The width must not be zero.
        sign->transform()->SetLocalScale(Vec3(1 / o.width, 1 / 1.2f, 1 / 0.6f));
        WorldText("Needs", sign->transform(), Vec3(0), "W" + std::to_string(o.strength), 0.55f, {1.2f, 0.6f},
                  Color::White())
            ->outlineColor = Color{0.4f, 0.05f, 0.05f};
    }
    for (size_t i = 0; i < r.money.size(); ++i) {
        // A pickup is stored as a Vec2 whose y is the distance along the track, so it becomes z
        // here.
        GameObject* coin = Box("Coin " + std::to_string(i + 1), nullptr, Vec3(r.money[i].x, 0.6f, r.money[i].y),
                               Vec3(0.6f, 0.1f, 0.6f), Color{1, 0.8f, 0.2f}, PrimitiveMesh::Cylinder);
        // Tips the flat cylinder on edge, so the coin shows its round face along the track.
        coin->transform()->SetLocalRotation(math::Euler(90, 0, 0));
        coin->SetTag("Collectable");
        coin->AddComponent<BoxCollider>()->isTrigger = true;
    }
    // The end of the track: reaching it wins the round.
    const float finishZ = r.trackLength - 1.5f;
    GameObject* finish = Box("Finish", nullptr, Vec3(0, 0.02f, finishZ), Vec3(4.6f, 0.04f, 0.8f),
                             Color{0.2f, 0.2f, 0.25f});
    finish->SetTag("LevelEnd");
    auto* finishTrigger = finish->AddComponent<BoxCollider>();
    finishTrigger->isTrigger = true;
    // The size is multiplied by the flat box's scale: 60 * 0.04 = 2.4 high, from about -1.2 to
    // 1.2. With a size of 1 the trigger would be a sliver at floor level.
    finishTrigger->size = Vec3(1, 60, 1);
    WorldText("FinishTitle", nullptr, Vec3(0, 1.6f, finishZ + 0.5f), "FINISH", 0.8f, {4, 1}, kInk);

    // The bench (rows of three on a table before the track), its lights and the equip place.
    constexpr float kPad = 1.25f;
    constexpr float kSpacing = 1.6f;
    constexpr float kBenchZ = -5.2f;
    constexpr float kBenchTop = 0.35f;
    constexpr float kRowSpacing = 2.2f;
    // Rounds up to whole rows: 6 holders make 2 rows and 7 make 3.
    const int rows = (r.benchHolders + 2) / 3;
    Box("BenchTable", nullptr, Vec3(0, kBenchTop - 0.2f, kBenchZ - kRowSpacing * 0.5f * (rows - 1)),
        Vec3(kSpacing * 3 + 0.4f, 0.4f, kRowSpacing * rows), Color{0.8f, 0.68f, 0.52f});
    GameObject* grid = GameObject::Create("Grid");
    // Index 4 gives column 1 and row 1, so x = 0 and z = -5.2 - 2.2 = -7.4. The extra 0.01 lifts
    // the pads off the table top, so the two surfaces do not flicker through each other.
    auto benchAt = [&](int i) {
        return Vec3((i % 3 - 1) * kSpacing, kBenchTop + 0.01f,
                    kBenchZ - kRowSpacing * static_cast<float>(i / 3));
    };
    // Lights are added in bench order, so child i of the grid belongs to bench i. They are the
    // grid's only children, and each starts switched off.
    for (int i = 0; i < r.benchHolders; ++i) {
        GameObject* light =
            Box("Light " + std::to_string(i + 1), grid->transform(), benchAt(i) + Vec3(0, 0.02f, 0.7f),
                Vec3(1.1f, 0.06f, 0.12f), Color{1, 0.9f, 0.2f});
        light->SetActive(false);
    }
    for (int i = 0; i < r.benchHolders; ++i) {
        // Two digits with a leading zero, "01" to "99", so sorting by name gives the bench order;
        // with plain numbers "10" would come before "2".
        char number[3] = {static_cast<char>('0' + (i + 1) / 10), static_cast<char>('0' + (i + 1) % 10), 0};
        auto* h = MakeHolder<RunnerHolderController>(std::string(number) + " Bench", benchAt(i), kPad,
                                                     kBenchPad, false);
        // Cancels the pad's own scale: 1.25 * 0.8 = 1, so an object scaled under the pad keeps its
        // full size. The punches set further down are divided by the pad size in the same way,
        // 0.25 / 1.25 = 0.2.
        h->gateScale = 1 / kPad;
    }
    auto* equip = MakeHolder<RunnerHolderController>("Equip", Vec3(0, 0.02f, -2.4f), 2.f,
                                                     Color{0.3f, 0.85f, 0.45f, 0.55f}, true);
    // The bench holders keep their default type; this is the only holder here marked as the place
    // in the game.
    equip->holderType = RunnerHolderController::inGame;
    WorldText("EquipTitle", nullptr, Vec3(0, 0.3f, -1.0f), "DROP TO EQUIP", 0.45f, {4, 0.7f}, kInk);

    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    auto* manager = GameObject::Create("RunnerMergeGameManager")->AddComponent<RunnerMergeGameManager>();
    manager->ObjectType1 =
        MakeObjectTemplate(templates->transform(), RunnerMergeGateController::ObjectType1, r.weaponColors);
    manager->ObjectType2 =
        MakeObjectTemplate(templates->transform(), RunnerMergeGateController::ObjectType2, r.metalColors);
    for (GameObject* t : {manager->ObjectType1.Get(), manager->ObjectType2.Get()}) {
        auto* c = t->GetComponent<RunnerMergeGateController>();
        c->benchPunch = Vec3(0.25f / kPad);
        c->inGamePunch = Vec3(0.25f / kPad);
    }
    manager->Grid = grid;
    manager->playerCam = playerCam;
    GameObject::Create("MergeArea")->AddComponent<RunnerMergeAreaController>();

    manager->coinValue = r.coinValue;
    manager->finishPay = r.finishPay;

    ModeScreens screens = ModeScreens::Build(variables, &ModeScreens::ReloadRound);
    // This mode keeps the controller that came with the panel set. The round's texts, coin values
    // and finish pay go to the manager instead.
    PanelSetBuilder::Result& set = screens.set;
    manager->resultText = screens.resultText;
    Transform* hud = set.gamePlay->transform();
    manager->statusText = UiText("RunStatus", hud, {0.5f, 1}, {0, -300}, {1000, 80}, "", 42);
    auto* weapon =
        AddBuyButton<AddObjectButtonController>(hud, "AddWeapon", -340, kBlue, MakeUpgrade(r.addWeapon));
    // Both purchase buttons use the same controller class, and the template is what decides
    // whether a weapon or a metal is bought.
    weapon->objectTemplate = manager->ObjectType1;
    auto* metal =
        AddBuyButton<AddObjectButtonController>(hud, "AddMetal", 0, kOrange, MakeUpgrade(r.addMetal));
    metal->objectTemplate = manager->ObjectType2;
    Button* start =
        PanelSetBuilder::AddTextButton(hud, "StartRun", "RUN", {340, kButtonRowY}, kButtonSize, kGreen);
    // The listener holds Refs instead of plain pointers, because an object may be gone by the time
    // of the click; Get then gives null and that step is skipped. The start button is in the list
    // too, so it hides itself after starting the run.
    Ref<RunnerMergeGameManager> managerRef = manager;
    std::vector<Ref<GameObject>> benchButtons{weapon->gameObject(), metal->gameObject(), start->gameObject()};
    start->onClick.AddListener(
        [managerRef, benchButtons] {
            if (RunnerMergeGameManager* m = managerRef.Get()) m->StartGameButton();
            // The bench is behind the run now; its buttons go with it.
            for (const Ref<GameObject>& b : benchButtons)
                if (GameObject* o = b.Get()) o->SetActive(false);
        },
        start);
    ModeScreens::AddDeveloperMoney(hud, layout.developerMoney, developer);
}

void RegisterMergeScenes(Engine& engine, std::shared_ptr<AssetLibrary> library, bool developer) {
    // The stored closure copies the library pointer, the builder and the flag. It runs after this
    // function has returned, and its copy keeps the library alive until then.
    auto add = [&](const char* name, void (*build)(VariableStore&, const MergeLayout&, bool)) {
        engine.scenes.RegisterDeveloperScene(name, [library, build, developer](Scene&) {
            // The layout is fetched when the scene is built, not when it is registered, so each
            // build uses what the library holds at that moment. With no layout nothing is built
            // and the scene stays empty.
            if (std::shared_ptr<const MergeLayout> layout = library->Merge())
                build(library->Variables(), *layout, developer);
        });
    };
    add(kMergeClickerScene, &BuildMergeClickerScene);
    add(kMergeGateScene, &BuildMergeGateScene);
    add(kRunnerMergeScene, &BuildRunnerMergeScene);
}

}  // namespace suds::content
