// LevelScene: the runner level's objects, made of primitives and laid out from the level file.
#include "content/LevelScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "content/FridgeLayout.h"
#include "content/LevelDishes.h"
#include "content/LevelMachine.h"
#include "content/LevelParts.h"
#include "content/Looks.h"
#include "content/PanelSetBuilder.h"
#include "core/AudioController.h"
#include "core/Data.h"
#include "core/SimpleAudioEvent.h"
#include "cleaning/KnifeAnimController.h"
#include "cleaning/KnifeController.h"
#include "cleaning/SoapBarGenerator.h"
#include "cleaning/SoapParentController.h"
#include "cleaning/UnCuttableSoapController.h"
#include "engine/render/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/SplineFollower.h"
#include "engine/util/SplinePath.h"
#include "engine/util/VirtualCamera.h"
#include "runner/DoubleGateManager.h"
#include "runner/EndGameManager.h"
#include "runner/LayerGateController.h"
#include "runner/MoneyCollectableController.h"
#include "runner/NormalGateController.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "runner/TutorialHintsController.h"
#include "ui/LevelCompletedPanel.h"

namespace suds::content {

namespace {

using namespace level;

// Builds a whole runner level in one pass, with BuildLevelScene at the end calling the other
// builders in order. The camera and the panels come first, then the spline, because the road, the
// gates, the soap, the obstacles and the level end are all placed by distance along it. The
// builders share no globals: they get the layout and the track as arguments and wire components
// together by setting their public fields. Objects that serve as templates are kept under inactive
// holders. The order matters where one piece is handed to another: the camera goes to the player,
// and the player later gets the bands.
constexpr float kSlabLength = 2.f;
constexpr float kGateWidth = 2.1f;
constexpr float kGateHeight = 2.4f;
const Color kSky{0.56f, 0.82f, 0.98f, 1};
const Color kTrackA{0.96f, 0.97f, 1.f, 1};
const Color kTrackB{0.88f, 0.91f, 0.99f, 1};
const Color kRail{0.42f, 0.56f, 0.92f, 1};
const Color kGround{0.62f, 0.86f, 0.62f, 1};
const Color kPositive{0.25f, 0.62f, 1.f, 0.55f};
const Color kNegative{1.f, 0.3f, 0.32f, 0.55f};
const Color kObstacle{0.62f, 0.5f, 0.72f, 1};
const Color kImmune{0.4f, 0.42f, 0.48f, 1};
const Color kDirt{0.45f, 0.33f, 0.2f, 0.85f};
const Color kCoin{1.f, 0.82f, 0.2f, 1};

// ---- Scenery ----

void BuildScenery(const Track& track, const LevelLayout& layout) {
    // Slabs start every 2 units and are placed by their middle. On a track 4.5 long they start at
    // 0, 2 and 4 with middles at 1, 3 and 4.5: the last would be 5, but it is held to the track's
    // length so the spline is not asked for a point beyond its end. That slab then reaches past
    // the end of the track.
    GameObject* road = GameObject::Create("Road");
    const float halfWidth = layout.trackWidth * 0.5f;
    int index = 0;
    for (float d = 0; d < track.Length(); d += kSlabLength, ++index) {
        const float mid = std::min(d + kSlabLength * 0.5f, track.Length());
        GameObject* slab = GameObject::Create("Slab", road->transform());
        Place(slab, track.At(mid));
        // The centre lies half a thickness down, so the walking surface is at y 0, the height that
        // gates and obstacles stand on. The extra 0.02 of length makes neighbouring slabs overlap
        // slightly instead of showing a seam.
        Part("Top", slab->transform(), {0, -0.25f, 0}, {layout.trackWidth, 0.5f, kSlabLength + 0.02f},
             index % 2 ? kTrackA : kTrackB);
        // Half the rail's 0.3 width is added to the half track, so its inner face meets the edge
        // of the road without narrowing it.
        Part("LeftRail", slab->transform(), {-halfWidth - 0.15f, 0.05f, 0}, {0.3f, 0.5f, kSlabLength + 0.02f},
             kRail);
        Part("RightRail", slab->transform(), {halfWidth + 0.15f, 0.05f, 0}, {0.3f, 0.5f, kSlabLength + 0.02f},
             kRail);
    }
    // No point of the track is further from its middle than half its length, so a square of the
    // full length plus 80, centred there, leaves at least 40 units of ground beyond it however the
    // track bends.
    TrackPlace mid = track.At(track.Length() * 0.5f);
    CreatePrimitive("Ground", PrimitiveMesh::Cube, mid.position + Vec3(0, -3, 0),
                    Vec3(track.Length() + 80, 1, track.Length() + 80), kGround);
}

// ---- Character ----

// One knife variant per knife level, each a pair of blades that grows longer and brighter.
constexpr int kKnifeLevels = 6;
// Indexed by knife level in BuildKnives. If kKnifeLevels is raised without new entries here, the
// code still compiles and the added levels get a default Color.
const std::array<Color, kKnifeLevels> kBladeColours = {
    Color{0.8f, 0.83f, 0.9f, 1}, Color{0.7f, 0.85f, 1.f, 1}, Color{0.6f, 1.f, 0.75f, 1},
    Color{1.f, 0.85f, 0.45f, 1}, Color{1.f, 0.6f, 0.85f, 1}, Color{0.85f, 0.7f, 1.f, 1},
};

// Blade outlines, (z, y) in the unit square with the handle at the top and the edge towards +z, and
// how thick each point is (1 the spine, a little the edge): from a small paring knife to a cleaver
// and a double-edged blade.
struct BladeShape {
    std::vector<Vec2> outline;
    std::vector<float> thickness;
};

const std::array<BladeShape, kKnifeLevels>& BladeShapes() {
    static const std::array<BladeShape, kKnifeLevels> shapes = {{
        {{{-0.5f, 0.5f}, {0.1f, 0.5f}, {0.25f, 0.3f}, {0.1f, -0.3f}, {-0.2f, -0.5f}, {-0.5f, -0.2f}},
         {1, 0.15f, 0.12f, 0.12f, 0.2f, 1}},
        {{{-0.5f, 0.5f}, {0.3f, 0.5f}, {0.4f, 0.3f}, {0.2f, -0.35f}, {-0.3f, -0.5f}, {-0.5f, -0.25f}},
         {1, 0.15f, 0.12f, 0.12f, 0.2f, 1}},
        {{{-0.5f, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.3f}, {0.35f, -0.2f}, {0.f, -0.5f}, {-0.5f, -0.3f}},
         {1, 0.15f, 0.12f, 0.12f, 0.2f, 1}},
        {{{-0.5f, 0.5f}, {0.45f, 0.5f}, {0.5f, 0.35f}, {0.45f, -0.25f}, {0.15f, -0.5f}, {-0.5f, -0.5f}},
         {1, 0.15f, 0.12f, 0.12f, 0.12f, 0.9f}},
        {{{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}, {1, 0.3f, 0.12f, 1}},
        {{{-0.35f, 0.5f}, {0.35f, 0.5f}, {0.5f, 0.25f}, {0.f, -0.5f}, {-0.5f, 0.25f}}, {1, 1, 0.12f, 0.12f, 0.12f}},
    }};
    return shapes;
}

GameObject* BuildKnives(Transform* player) {
    GameObject* knives = GameObject::Create("Knives", player);
    knives->SetActive(false);  // the variants first, then the knife set wakes
    knives->transform()->SetLocalPosition({0, KnifeController::kUpY, 0.75f});
    auto* body = knives->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    for (int level = 0; level < kKnifeLevels; ++level) {
        GameObject* variant = GameObject::Create("Knife" + std::to_string(level), knives->transform());
        variant->AddComponent<Animator>();
        variant->AddComponent<KnifeAnimController>();
        const float width = 1.3f + 0.12f * static_cast<float>(level);
        auto* box = variant->AddComponent<BoxCollider>();
        box->size = {width, 1.6f, 0.5f};
        box->center = {0, -1.f, 0};
        GameObject* handle = Part("Handle", variant->transform(), {0, 0.05f, 0}, {width + 0.2f, 0.14f, 0.14f},
                                  Color{0.35f, 0.25f, 0.2f, 1});
        static const MeshPtr kHandleMesh = Mesh::BevelledBox(Vec3(1), 0.3f);
        handle->GetComponent<MeshRenderer>()->sharedMesh = kHandleMesh;
        const BladeShape& shape = BladeShapes()[static_cast<size_t>(level)];
        const MeshPtr blade = Mesh::Slab(shape.outline, shape.thickness);
        for (float x : {-width * 0.5f, width * 0.5f}) {
            GameObject* part = Part("Blade", variant->transform(), {x, -0.75f, 0}, {0.05f, 1.5f, 0.5f},
                                    kBladeColours[level]);
            auto* look = part->GetComponent<MeshRenderer>();
            look->sharedMesh = blade;
            look->material()->gloss = 0.6f + 0.08f * static_cast<float>(level);
        }
    }
    knives->AddComponent<KnifeController>();
    knives->SetActive(true);
    return knives;
}

// The item the runner wears on its cap once unlocked (the latest of the stored unlocks): drawn only,
// it has no collider and changes nothing of the run.
void WearUnlockedItem(Transform* look) {
    const int item = WornItem(GetPrefs().GetInt(Data::CurrentCharacter, 0));
    if (item < 0) return;
    const std::string& name = UnlockItems()[static_cast<size_t>(item)];
    GameObject* worn = GameObject::Create("UnlockedItem", look);
    Transform* t = worn->transform();
    if (name == "knife") {
        // A big knife slung across the back, its grip over the left shoulder.
        GameObject* knife = GameObject::Create("knife", t);
        knife->transform()->SetLocalPosition({0, 1.15f, -0.36f});
        knife->transform()->SetLocalEulerAngles({0, 0, 35.f});
        Part("Blade", knife->transform(), {0, -0.1f, 0}, {0.2f, 0.95f, 0.05f}, Color{0.86f, 0.9f, 0.96f, 1});
        Part("Grip", knife->transform(), {0, 0.55f, 0}, {0.12f, 0.36f, 0.08f}, Color{0.45f, 0.27f, 0.14f, 1});
    } else if (name == "soap") {
        Part("soap", t, {0, 2.44f, 0}, {0.54f, 0.24f, 0.36f}, Color{0.98f, 0.55f, 0.78f, 1});
    } else if (name == "plate") {
        Part("plate", t, {0, 2.3f, 0.04f}, {1.15f, 0.04f, 1.15f}, Color{0.97f, 0.97f, 1.f, 1},
             PrimitiveMesh::Cylinder);
        Part("Rim", t, {0, 2.31f, 0.04f}, {0.7f, 0.045f, 0.7f}, Color{0.55f, 0.75f, 0.95f, 1},
             PrimitiveMesh::Cylinder);
    } else if (name == "glass") {
        Part("glass", t, {0, 2.55f, 0}, {0.42f, 0.3f, 0.42f}, Color{0.7f, 0.9f, 1.f, 0.6f}, PrimitiveMesh::Cylinder);
    } else if (name == "fridge") {
        // A little fridge, its door and handle turned to the camera behind the runner.
        Part("fridge", t, {0, 2.66f, 0}, {0.48f, 0.62f, 0.42f}, Color{0.72f, 0.9f, 0.98f, 1});
        Part("Door", t, {0, 2.78f, -0.215f}, {0.44f, 0.015f, 0.01f}, Color{0.3f, 0.4f, 0.55f, 1});
        Part("Handle", t, {0.15f, 2.6f, -0.23f}, {0.05f, 0.22f, 0.04f}, Color{0.3f, 0.35f, 0.45f, 1});
    }
}

// The root carries the spline follower and is what the camera follows. The player below it carries
// the controller, which is kept here because the bands and the soap pipe are connected to it after
// the character is built.
struct Character {
    Ref<GameObject> root;
    Ref<PlayerController> player;
};

Character BuildCharacter(VariableStore& variables, const SplinePath& path, const LevelLayout& layout,
                         VirtualCamera* camera, GameObject* hints) {
    GameObject* root = GameObject::Create("Player Parent");  // the soap blocks find the runner by it
    auto* follower = root->AddComponent<SplineFollower>();
    follower->spline = const_cast<SplinePath*>(&path);
    follower->followSpeed = 0;
    GameObject* player = GameObject::Create("Player", root->transform());
    player->SetTag("Player");  // the machine's pits pour for it
    Trigger(player, {0.9f, 2.f, 0.7f}, {0, 1.f, 0});
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    // Child 0 is what bounces after an upgrade.
    GameObject* look = GameObject::Create("Body", player->transform());
    GameObject* torso = Part("Torso", look->transform(), {0, 0.9f, 0}, {0.72f, 1.05f, 0.56f},
                             Color{1.f, 0.62f, 0.26f, 1}, PrimitiveMesh::Capsule);
    auto* torsoLook = torso->GetComponent<MeshRenderer>();
    // Arms and legs that swing as it runs and fly up when it is knocked back.
    static const FigurePtr kLimbs = CharacterLimbs(0.41f, Color{1.f, 0.55f, 0.22f, 1}, Color{0.2f, 0.3f, 0.55f, 1},
                                                   Color{1.f, 0.82f, 0.66f, 1});
    torsoLook->figure = kLimbs;
    torsoLook->contactShadow = 1.2f;
    Part("Head", look->transform(), {0, 1.95f, 0}, {0.62f, 0.62f, 0.62f}, Color{1.f, 0.84f, 0.68f, 1},
         PrimitiveMesh::Sphere);
    Part("EyeL", look->transform(), {-0.13f, 2.02f, 0.27f}, {0.1f, 0.12f, 0.06f}, Color{0.1f, 0.1f, 0.18f, 1},
         PrimitiveMesh::Sphere);
    Part("EyeR", look->transform(), {0.13f, 2.02f, 0.27f}, {0.1f, 0.12f, 0.06f}, Color{0.1f, 0.1f, 0.18f, 1},
         PrimitiveMesh::Sphere);
    Part("Cap", look->transform(), {0, 2.25f, 0.05f}, {0.66f, 0.16f, 0.7f}, Color{0.3f, 0.55f, 1.f, 1},
         PrimitiveMesh::Cylinder);
    WearUnlockedItem(look->transform());
    GameObject* knives = BuildKnives(player->transform());
    GameObject* dispensers = GameObject::Create("Dispensers", player->transform());
    dispensers->transform()->SetLocalPosition({0, 0, -0.6f});

    auto limits = variables.Clamp("platformLimits");
    // The level's own width: the shared asset is set afresh by every level (the mini-game widens it).
    limits->MinValue = layout.minX;
    limits->MaxValue = layout.maxX;
    auto* pc = player->AddComponent<PlayerController>();
    pc->playerSpeed = variables.Float("playerSpeed");
    pc->platformLimits = limits;
    pc->levelCamera = camera;
    pc->knives = knives;
    pc->dispensers = dispensers;
    pc->tutorialTexts = hints;
    pc->soapColors = SoapColours(variables);
    return {root, pc};
}

// ---- Soap variants ----

// The soap levels a player can reach: one per knife level on sale, and never more than there are
// soap colours.
int ReachableSoapLevels(const VariableStore& variables, size_t colours) {
    int levels = static_cast<int>(colours);
    for (const auto& upgrade : variables.upgrades)
        if (upgrade && upgrade->UpgradeName == "KnifeLevel" && upgrade->UpgradeMaxLevel > 0)
            levels = std::min(levels, upgrade->UpgradeMaxLevel + 1);
    return std::max(levels, 1);
}

// The same piece with its edges rounded off: each face keeps its sub-mesh (the bar's outside or a
// cut face), read back from the box's normals.
MeshPtr RoundedPiece(const Mesh& box, float bevel) {
    std::array<int, 6> faces{};
    for (int s = 0; s < box.subMeshCount(); ++s) {
        const SubMesh sm = box.GetSubMesh(s);
        for (int i = 0; i < sm.indexCount; i += 3) {
            const Vec3 n = box.normals[box.indices[static_cast<size_t>(sm.indexStart + i)]];
            for (int axis = 0; axis < 3; ++axis)
                if (std::abs(n[axis]) > 0.5f) faces[static_cast<size_t>(axis * 2 + (n[axis] > 0 ? 0 : 1))] = s;
        }
    }
    return Mesh::BevelledBox(box.boundsMax() - box.boundsMin(), bevel, faces);
}

void RoundSoapPieces(GameObject* bar, float bevel) {
    std::map<const Mesh*, MeshPtr> rounded;
    for (Transform* child : bar->transform()->children()) {
        auto* look = child->gameObject()->GetComponent<MeshRenderer>();
        if (look && look->sharedMesh && look->sharedMesh->name == "Box" && !look->sharedMesh->normals.empty()) {
            MeshPtr& m = rounded[look->sharedMesh.get()];
            if (!m) m = RoundedPiece(*look->sharedMesh, bevel);
            look->sharedMesh = m;
        }
        RoundSoapPieces(child->gameObject(), bevel);
    }
}

// Soap blocks stand under a soap variant parent with one variant per soap level, in level order, so a
// block shows the colour and takes the cut level of the stored soap index wherever it lies. Variants
// of the same level and layer count share one bar template.
class SoapKit {
public:
    static constexpr Vec3 kSize{1.2f, 0.6f, 0.8f};

    SoapKit(const std::vector<Color>& colours, int levels) : colours_(colours), levels_(levels) {}

    GameObject* Variants(Transform* parent, int layers) {
        GameObject* variants = GameObject::Create("SoapVariants", parent);
        for (int level = 0; level < levels_; ++level) {
            GameObject* block = Part("Block", variants->transform(), {0, 0, 0}, kSize, Colour(level));
            auto* look = block->GetComponent<MeshRenderer>();
            look->sharedMesh = BarShape();
            look->material()->gloss = 0.45f;
            block->AddComponent<UnCuttableSoapController>()->cuttableSoap = Bar(level, layers);
        }
        variants->AddComponent<SoapParentController>();
        return variants;
    }

private:
    // An uncut block is a bar with rounded edges.
    static const MeshPtr& BarShape() {
        static const MeshPtr kBarShape = Mesh::BevelledBox(Vec3(1), 0.14f);
        return kBarShape;
    }
    Color Colour(int level) const {
        return colours_.empty() ? Color::White() : colours_[static_cast<size_t>(level) % colours_.size()];
    }
    GameObject* Bar(int level, int layers) {
        GameObject*& bar = bars_[{level, layers}];
        if (bar) return bar;
        if (!templates_) {
            templates_ = GameObject::Create("SoapTemplates");
            templates_->SetActive(false);
        }
        const Color colour = Colour(level);
        SoapBarRecipe recipe;
        recipe.name = "SoapBar" + std::to_string(level);
        recipe.size = kSize;
        // A higher soap level is a richer bar: more pieces to every layer the knives cut.
        recipe.countX = 3 + level;
        recipe.countY = 2;
        recipe.countZ = std::max(2, layers);
        recipe.splitCount = layers;
        recipe.outerMaterial = Mat("Soap", colour);
        recipe.innerMaterials = {
            Mat("SoapCut", Color{std::min(colour.r + 0.1f, 1.f), std::min(colour.g + 0.1f, 1.f),
                                 std::min(colour.b + 0.1f, 1.f), 1})};
        recipe.outerMaterial->gloss = 0.45f;
        bar = SoapBarGenerator::MakeTemplate(recipe, templates_->transform());
        if (bar) RoundSoapPieces(bar, 0.06f);
        return bar;
    }

    std::vector<Color> colours_;
    int levels_;
    GameObject* templates_ = nullptr;
    std::map<std::pair<int, int>, GameObject*> bars_;
};

// A soap gate carries a small soap block just before it, on the runner's way: every piece the knives
// cut of it raises the gate (the bar's fourth parent is the gate).
void AddGateSoap(GameObject* gate, SoapKit& kit) {
    constexpr int kGateSoapLayers = 3;
    GameObject* holder = GameObject::Create("GateSoap", gate->transform());
    holder->transform()->SetLocalPosition({0, SoapKit::kSize.y * 0.5f, -1.2f});
    kit.Variants(holder->transform(), kGateSoapLayers);
}

// ---- Gates ----

struct GateLooks {
    MaterialPtr positive = Mat("GatePositive", kPositive);
    MaterialPtr negative = Mat("GateNegative", kNegative);
    MaterialPtr positiveGradient = Mat("GatePositiveGradient", Color{0.55f, 0.85f, 1.f, 0.35f});
    MaterialPtr negativeGradient = Mat("GateNegativeGradient", Color{1.f, 0.62f, 0.55f, 0.35f});
    Color soap;  // the soap layer of a soap gate, in the first soap's colour
    SoapKit* soapKit = nullptr;   // the soap block a soap gate carries
    GameObject* burst = nullptr;  // template of the burst of a taken gate
};

// A one-off upward burst of sparks; the gate tints each copy by the sign of its amount.
GameObject* GateBurstTemplate() {
    GameObject* holder = GameObject::Create("GateBurstTemplate");
    holder->SetActive(false);
    GameObject* o = GameObject::Create("GateBurst", holder->transform());
    o->transform()->SetRotation(math::Euler(-90, 0, 0));
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.1f;
    ps->emissionRate = 0;
    ps->burstCount = 28;
    ps->startSpeed = 6;
    ps->coneAngle = 55;
    ps->startLifetime = 0.7f;
    ps->startSize = 0.22f;
    ps->sizeOverLifetime = 0.3f;
    ps->gravity = 9;
    return o;
}

GameObject* BuildGate(const LevelLayout::Gate& g, Transform* parent, const TrackPlace& place,
                      const GateLooks& looks) {
    GameObject* root = GameObject::Create("Gate", parent);
    Place(root, place);
    root->SetTag("Gate");
    Trigger(root, {kGateWidth, kGateHeight, 0.4f}, {0, kGateHeight * 0.5f, 0});
    GameObject* body = GameObject::Create("GateBody", root->transform());
    GameObject* positive = Part("Positive", body->transform(), {0, kGateHeight * 0.5f, 0},
                                {kGateWidth - 0.2f, kGateHeight - 0.2f, 0.08f}, kPositive);
    GameObject* negative = Part("Negative", body->transform(), {0, kGateHeight * 0.5f, 0},
                                {kGateWidth - 0.2f, kGateHeight - 0.2f, 0.08f}, kNegative);
    GameObject* gradient = Part("Gradient", body->transform(), {0, kGateHeight - 0.2f, 0.05f},
                                {kGateWidth - 0.2f, 0.3f, 0.05f}, Color{0.55f, 0.85f, 1.f, 0.35f});
    Part("PostL", body->transform(), {-kGateWidth * 0.5f, kGateHeight * 0.5f, 0}, {0.14f, kGateHeight, 0.14f},
         Color::White());
    Part("PostR", body->transform(), {kGateWidth * 0.5f, kGateHeight * 0.5f, 0}, {0.14f, kGateHeight, 0.14f},
         Color::White());
    TextLabel* text = WorldText("GateText", root->transform(), {0, kGateHeight * 0.55f, -0.1f}, "", 0.42f,
                                Color::White(), {kGateWidth, 1.2f});

    GateController* gate = nullptr;
    if (g.layers > 0) {
        auto* layer = root->AddComponent<LayerGateController>();
        GameObject* model = GameObject::Create("Layers", body->transform());
        layer->layerModel = model;
        layer->layerDirt = Part("dirt", model->transform(), {0, kGateHeight * 0.5f, -0.06f},
                                {kGateWidth - 0.2f, kGateHeight - 0.2f, 0.05f}, kDirt);
        layer->layerDirt_1 =
            Part("dirt_1", model->transform(), {0, kGateHeight * 0.5f, -0.06f},
                 {kGateWidth - 0.2f, kGateHeight - 0.2f, 0.05f}, Color{0.35f, 0.4f, 0.25f, 0.85f});
        layer->layerStepCount = static_cast<float>(g.layers);
        layer->layerMaterial = Mat("LayerGate", Color{0.6f, 0.6f, 0.65f, 0.6f});
        gate = layer;
    } else {
        auto* normal = root->AddComponent<NormalGateController>();
        normal->isSoapGate = g.soap;
        if (g.soap)
            normal->soapLayer = Part("SoapLayer", body->transform(), {0, 0.3f, -0.1f},
                                     {kGateWidth - 0.3f, 0.35f, 0.3f}, looks.soap);
        if (g.soap && looks.soapKit) AddGateSoap(root, *looks.soapKit);
        gate = normal;
    }
    gate->currentGateBuffType = g.kind;
    gate->BuffAmount = g.amount;
    gate->GateText = text;
    gate->GateParticle = looks.burst;
    gate->gate = body;
    gate->PositiveModel = positive;
    gate->NegativeModel = negative;
    gate->GradientMeshRenderer = gradient->GetComponent<MeshRenderer>();
    gate->GatePositiveMaterial = looks.positive;
    gate->GateNegativeMaterial = looks.negative;
    gate->GatePositiveGradientMaterial = looks.positiveGradient;
    gate->GateNegativeGradientMaterial = looks.negativeGradient;
    return root;
}

void BuildGates(const Track& track, const LevelLayout& layout, const std::vector<Color>& soapColours,
                SoapKit& soapKit) {
    GateLooks looks;
    looks.soap = soapColours[0];
    looks.soapKit = &soapKit;
    looks.burst = GateBurstTemplate();
    GameObject* gates = GameObject::Create("Gates");
    for (const LevelLayout::Gate& g : layout.gates)
        BuildGate(g, gates->transform(), track.At(g.d, g.x), looks);
    for (const LevelLayout::DoubleGate& pair : layout.doubleGates) {
        GameObject* holder = GameObject::Create("DoubleGate", gates->transform());
        Place(holder, track.At(pair.d));
        holder->AddComponent<DoubleGateManager>();
        for (const LevelLayout::Gate& g : pair.gates) {
            GameObject* gate = BuildGate(g, holder->transform(), track.At(pair.d), looks);
            gate->transform()->SetLocalPosition({g.x, 0, 0});
            gate->transform()->SetLocalRotation(Quat{1, 0, 0, 0});
        }
    }
}

// ---- Obstacles ----

GameObject* BuildObstacle(const LevelLayout::Obstacle& o, Transform* parent, const TrackPlace& place) {
    GameObject* root = GameObject::Create("Obstacle", parent);
    Place(root, place);
    root->SetTag("Obstacle");
    const float h = 1.2f;
    BoxCollider* box = Trigger(root, {o.width, h, 0.8f}, {0, h * 0.5f, 0});
    GameObject* block =
        Part("Block", root->transform(), {0, h * 0.5f, 0}, {o.width, h, 0.8f}, o.immune ? kImmune : kObstacle);
    // Mottled with grime (an opaque material shows every blotch).
    block->GetComponent<MeshRenderer>()->material()->SetTexture(Material::kBaseMap, "grime");
    Part("Stripe", root->transform(), {0, h * 0.75f, -0.41f}, {o.width, 0.18f, 0.02f},
         o.immune ? Color{1.f, 0.8f, 0.2f, 1} : Color::White());
    auto* obstacle = root->AddComponent<ObstacleController>();
    obstacle->maxHealth = o.health;
    obstacle->isObstacleImmune = o.immune;
    obstacle->colliders.emplace_back(box);
    if (!o.immune) {
        obstacle->showHealthText = true;
        obstacle->healthText = WorldText("HealthText", root->transform(), {0, h + 0.45f, 0}, "", 0.55f,
                                         Color::White(), {2, 0.8f});
    }
    // The coins stand in the obstacle's face, so the runner that breaks it picks them up.
    for (int i = 0; i < o.money; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(o.money - 1) * 0.5f) * 0.42f;
        GameObject* coin = GameObject::Create("Money", root->transform());
        coin->transform()->SetLocalPosition({x, 0.75f, -0.5f});
        coin->SetTag("Collectable");
        Trigger(coin, {0.4f, 0.6f, 0.6f});
        GameObject* face =
            Part("Coin", coin->transform(), {0, 0, 0}, {0.36f, 0.05f, 0.36f}, kCoin, PrimitiveMesh::Cylinder);
        face->transform()->SetLocalRotation(math::Euler(90, 0, 0));
        coin->AddComponent<MoneyCollectableController>();
    }
    return root;
}

void BuildObstacles(const Track& track, const LevelLayout& layout) {
    GameObject* holder = GameObject::Create("Obstacles");
    for (const LevelLayout::Obstacle& o : layout.obstacles)
        BuildObstacle(o, holder->transform(), track.At(o.d, o.x));
}

// ---- Soap ----

void BuildSoap(const Track& track, const LevelLayout& layout, SoapKit& kit) {
    if (layout.soapBlocks.empty()) return;
    GameObject* spot = GameObject::Create("SoapBlocks");
    for (const LevelLayout::SoapBlock& b : layout.soapBlocks) {
        GameObject* variants = kit.Variants(spot->transform(), b.layers);
        Place(variants, track.At(b.d, b.x));
        variants->transform()->SetPosition(variants->transform()->position() +
                                           Vec3{0, SoapKit::kSize.y * 0.5f, 0});
    }
}

// ---- Level end ----

GameObject* EndObstacleTemplate(Transform* holder, const std::string& name, float width, float height) {
    GameObject* root = GameObject::Create(name, holder);
    root->SetTag("Obstacle");
    BoxCollider* box = Trigger(root, {width, height, 0.9f}, {0, height * 0.5f, 0});
    // The block is drawn thinner than it hits, so the runner that stops against it stands clear of
    // its face rather than inside it.
    Part("Block", root->transform(), {0, height * 0.5f, 0}, {width, height, 0.5f}, Color{0.93f, 0.95f, 1.f, 1});
    GameObject* dirt = Part("Dirt", root->transform(), {0, height * 0.5f, -0.02f},
                            {width + 0.04f, height + 0.04f, 0.55f}, kDirt);
    dirt->GetComponent<MeshRenderer>()->material()->SetTexture(Material::kBaseMap, "grime");
    auto* obstacle = root->AddComponent<ObstacleController>();
    obstacle->showHealthText = true;
    obstacle->colliders.emplace_back(box);
    obstacle->dirtObject.emplace_back(dirt);
    obstacle->healthText = WorldText("HealthText", root->transform(), {0, height + 0.4f, 0}, "", 0.5f,
                                     Color::White(), {2, 0.8f});
    return root;
}

// Builds the finish line and the sign in place, and the obstacles and the prize as templates.
// EndGameManager then gets all of them with the numbers of the layout and lays out the rest.
void BuildLevelEnd(const Track& track, const LevelLayout& layout) {
    const LevelLayout::End& e = layout.end;
    GameObject* templates = GameObject::Create("EndTemplates");
    templates->SetActive(false);

    GameObject* end = GameObject::Create("LevelEnd");
    // The root stands 3 past the finish, and the line is moved back by 3 within it. On a straight
    // track the line therefore lies exactly at `e.d`; the two threes must change together.
    Place(end, track.At(e.d + 3));
    GameObject* line = GameObject::Create("FinishLine", end->transform());
    line->transform()->SetLocalPosition({0, 0, -3});
    line->SetTag("LevelEnd");
    Trigger(line, {layout.trackWidth, 2, 0.4f}, {0, 1, 0});
    // Eight tiles fill the width exactly: on a track 8 wide their centres run from -3.5 to 3.5 in
    // steps of 1.
    for (int i = 0; i < 8; ++i)
        Part("Check", line->transform(),
             {-layout.trackWidth * 0.5f + layout.trackWidth * (i + 0.5f) / 8, 0.02f, 0},
             {layout.trackWidth / 8, 0.04f, 0.6f}, i % 2 ? Color::Black() : Color::White());

    GameObject* sign = GameObject::Create("HighscoreSign", end->transform());
    sign->SetTag(EndGameManager::kHighscoreTag);
    sign->transform()->SetLocalPosition({layout.trackWidth * 0.5f + 0.8f, 0, 0});
    Part("Post", sign->transform(), {0, 1.2f, 0}, {0.12f, 2.4f, 0.12f}, Color::White());
    Part("Board", sign->transform(), {0, 2.4f, 0}, {1.4f, 0.7f, 0.1f}, Color{0.95f, 0.35f, 0.5f, 1});
    TextLabel* best = WorldText("HighscoreText", sign->transform(), {0, 2.4f, -0.08f}, "0", 0.4f,
                                Color::White(), {1.3f, 0.6f});
    WorldText("Best", sign->transform(), {0, 2.95f, -0.08f}, "BEST", 0.3f, Color::White(), {1.3f, 0.4f});

    GameObject* prize = GameObject::Create("BigPrize", templates->transform());
    Part("Pedestal", prize->transform(), {0, 0.5f, 0}, {2.2f, 1, 2.2f}, Color{0.95f, 0.8f, 0.3f, 1},
         PrimitiveMesh::Cylinder);
    Part("Gem", prize->transform(), {0, 1.8f, 0}, {1.2f, 1.4f, 1.2f}, Color{0.45f, 0.9f, 1.f, 1},
         PrimitiveMesh::Sphere);

    auto* manager = end->AddComponent<EndGameManager>();
    manager->leveEndObject = line;
    // At 0.9 of the column spacing, neighbours keep a gap: a spacing of 1.5 gives blocks 1.35 wide
    // and 0.15 between them. The big one, at 2.8 spacings, is 4.2 wide and spans nearly three
    // columns.
    manager->obstaclePrefab =
        EndObstacleTemplate(templates->transform(), "EndObstacle", e.xAmount * 0.9f, 1.4f);
    manager->bigObstaclePrefab =
        EndObstacleTemplate(templates->transform(), "BigEndObstacle", e.xAmount * 2.8f, 2.2f);
    manager->bigPrizePrefab = prize;
    manager->obstacleStartHealth = e.startHealth;
    manager->obstacleHealthIncrease = e.healthIncrease;
    manager->obstacleHealthIncreaseOfIncrease = e.increaseOfIncrease;
    manager->bigObstacleExtraHealth = e.bigExtraHealth;
    manager->bigObstacleAppearanceNumber = e.bigEvery;
    manager->obstacleXAmount = e.xAmount;
    manager->obstacleZAmount = e.zAmount;
    manager->obstacleLength = e.rows;
    manager->showBigPrize = e.bigPrize;
    manager->useHighscorePost = e.highscore;
    manager->highscoreSign = sign;
    manager->highscoreText = best;
    // Must stay last, since the layout step can only work with the templates and numbers assigned
    // above.
    manager->LayOutLevelEnd();
}

// ---- Camera and hints ----

// Puts the level's one virtual camera on the main camera each late update: the level knows its
// camera, so nothing searches the scene for the best one every frame. The position eases after the
// virtual camera's: the runner's own moves between phases (the cup run out, the end gate) take it
// ten units in half a second, which the eye reads as a cut. A critically damped follow smooths them,
// and aiming ahead by the runner's (smoothed) velocity keeps it from trailing at a steady speed.
class LevelCameraRig : public ComponentT<LevelCameraRig> {
public:
    static constexpr float kSmoothTime = 0.35f;   // seconds to settle after a jump of the target
    static constexpr float kVelocityLag = 0.25f;  // seconds over which the aim takes up a new speed

    Ref<VirtualCamera> levelCamera;
    void LateUpdate() override {
        VirtualCamera* v = levelCamera.Get();
        if (!v || !v->isActiveAndEnabled()) return;
        const float dt = GetTime().deltaTime;
        if (!snapped_) {
            v->SnapToTargets();
            snapped_ = true;
            position_ = last_ = v->transform()->position();
            velocity_ = aimVelocity_ = Vec3(0);
        } else {
            v->UpdateTargets(dt);
            if (dt > 0) Ease(v->transform()->position(), dt);
        }
        transform()->SetPositionAndRotation(position_, v->transform()->rotation());
        if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = v->fieldOfView;
    }

private:
    void Ease(Vec3 target, float dt) {
        const Vec3 now = (target - last_) / dt;
        last_ = target;
        aimVelocity_ += (now - aimVelocity_) * (1.f - std::exp(-dt / kVelocityLag));
        // Slowing down, the aim leads by the present speed only, so that the camera does not run past
        // a target that has stopped.
        const Vec3 lead = glm::dot(now, now) < glm::dot(aimVelocity_, aimVelocity_) ? now : aimVelocity_;
        const Vec3 aim = target + lead * kSmoothTime;
        // The closed form of a critically damped spring, stable for any frame time.
        const float omega = 2.f / kSmoothTime;
        const float x = omega * dt;
        const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
        const Vec3 change = position_ - aim;
        const Vec3 temp = (velocity_ + omega * change) * dt;
        velocity_ = (velocity_ - omega * temp) * decay;
        position_ = aim + (change + temp) * decay;
    }

    bool snapped_ = false;
    Vec3 position_{0}, velocity_{0}, last_{0}, aimVelocity_{0};
};

// Past this distance from the camera a level's things are a few pixels at most: their spins and
// the pipe's far bones wait until they come nearer.
constexpr float kLevelReach = 100.f;

VirtualCamera* BuildCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Engine::Get().reach.Follow(cam->transform(), kLevelReach);
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    camera->sky = true;
    GameObject* level = GameObject::Create("LevelCamera");
    level->transform()->SetRotation(math::Euler(32, 0, 0));
    auto* virtualCamera = level->AddComponent<VirtualCamera>();
    virtualCamera->followOffset = Vec3{0, 7.5f, -7.5f};
    virtualCamera->fieldOfView = 62;
    cam->AddComponent<LevelCameraRig>()->levelCamera = virtualCamera;
    return virtualCamera;
}

RectTransform* UiNode(const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->AnchorTo(anchor, offset);
    rt->SetSizeDelta(size);
    return rt;
}

// The tutorial's hints on the gameplay screen, one per mechanic, and the one hand that shows them.
// They sit in the band under the runner (its feet are a third of the screen up in every phase), so
// the hint never covers the character, the soap ahead, the pits or the dishes it talks about.
void BuildHints(Transform* hud, PlayerController* player) {
    RectTransform* holder = UiNode("TutorialTexts", hud, {0.5f, 0.f}, {0, 0}, {1000, 560});
    auto* hints = holder->gameObject()->AddComponent<TutorialHintsController>();
    hints->player = player;
    const char* texts[] = {"Drag left and right to steer\nTake the blue gates, dodge the red",
                           "Run into the soap bars\nYour knives cut them for the machine",
                           "Drag from pit to pit\nFill every dispenser",
                           "Steer to aim\nHit the dirty dishes with soap"};
    for (int i = 0; i < TutorialHintsController::kStepCount; ++i) {
        RectTransform* node =
            UiNode("Hint" + std::to_string(i), holder->transform(), {0.5f, 0.f}, {0, 360}, {1000, 150});
        auto* label = node->gameObject()->AddComponent<TextLabel>();
        label->text = texts[i];
        label->fontSize = 54;
        label->bold = true;
        label->wordWrap = false;
        label->color = Color::White();
        label->outlineWidth = 0.12f;
        label->outlineColor = Color{0.1f, 0.2f, 0.45f, 1};
        hints->hints[static_cast<size_t>(i)] = node->gameObject();
    }
    RectTransform* hand = UiNode("TutorialHand", holder->transform(), {0.5f, 0.f}, {30, 140}, {170, 170});
    auto* image = hand->gameObject()->AddComponent<Image>();
    image->SetPicture("hand");
    image->preserveAspect = true;
    image->raycastTarget = false;
    hints->hand = hand;
}

// The completed panel says what the level's dishes will pay in the fridge.
void ShowWhatDishesPay(LevelCompletedPanel* panel) {
    if (!panel) return;
    std::optional<FridgeLayout> fridge = FridgeLayout::Load(FridgeLayout::DefaultPath());
    if (!fridge) return;
    panel->dishMoney.clear();
    for (const FridgeLayout::Dish& dish : fridge->dishes) panel->dishMoney.push_back(static_cast<float>(dish.money));
}

}  // namespace

void BuildLevelScene(VariableStore& variables, const LevelLayout& layout, bool developerPage) {
    VirtualCamera* camera = BuildCamera();
    PanelSetBuilder::Options options;
    options.activateDeveloperPage = developerPage;
    PanelSetBuilder::Result set = PanelSetBuilder::Build(variables, options);
    ShowWhatDishesPay(set.levelCompleted.Get());

    GameObject* trackObj = GameObject::Create("Track");
    auto* path = trackObj->AddComponent<SplinePath>();
    path->SetPoints(layout.trackPoints);
    Track track(*path);
    BuildScenery(track, layout);

    Character character = BuildCharacter(variables, *path, layout, camera, nullptr);
    if (layout.tutorial) BuildHints(set.gamePlay->transform(), character.player.Get());
    camera->follow = character.root->transform();
    SoapKit soapKit(SoapColours(variables), ReachableSoapLevels(variables, SoapColours(variables).size()));
    BuildGates(track, layout, SoapColours(variables), soapKit);
    BuildSoap(track, layout, soapKit);
    BuildObstacles(track, layout);
    TrackSide side = BuildTrackSide(variables, *path, layout);
    character.player->bandList = side.bands;
    BuildSoapPipe(*path, layout, *character.player);
    BuildSoapMachine(variables, *path, layout);
    BuildLevelEnd(track, layout);
}

}  // namespace suds::content
