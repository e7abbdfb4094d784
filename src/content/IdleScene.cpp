// IdleScene: the arcade idle mode made of primitives: ground, character, zones, buildings.
#include "content/IdleScene.h"

#include <cmath>
#include <string>

#include "content/Looks.h"
#include "core/SimpleAudioEvent.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "idle/MaxTextController.h"

namespace suds::content {

namespace {

const Color kInk{0.12f, 0.16f, 0.3f, 1};
// Shared by the character's "MAX" and the collect zones' "FULL".
const Color kFull{0.93f, 0.25f, 0.3f, 1};

// Moves each channel the fraction f of its way to white and keeps alpha: 0.2 with f = 0.55 gives
// 0.2 + 0.8 * 0.55 = 0.64. A negative f moves away from white, which is how the roofs get darker:
// 0.9 with f = -0.4 gives 0.86.
Color Lighter(Color c, float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// Adds one coloured primitive to a parent, with the position counted from that parent rather than
// from the world's origin.
GameObject* Part(const std::string& name, Transform* parent, PrimitiveMesh mesh, Vec3 localPos, Vec3 scale,
                 Color c) {
    GameObject* o = CreatePrimitive(name, mesh, Vec3(0), scale, c, parent);
    o->transform()->SetLocalPosition(localPos);
    return o;
}

// A world label lying on the ground (or upright when `flat` is false), readable from the camera.
TextLabel* Label(const std::string& name, Transform* parent, Vec3 localPos, const std::string& text,
                 float size, Color colour, bool flat) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    if (flat) o->transform()->SetLocalRotation(math::Euler(90, 0, 0));
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    // The height follows the font size, so 0.8 gives 1.12, while the width stays 6. With word wrap
    // off, a long name stays on one line instead of breaking into a second one that has no room.
    label->rectSize = Vec2(6, size * 1.4f);
    label->color = colour;
    label->bold = true;
    label->wordWrap = false;
    label->outlineWidth = 0.1f;
    label->outlineColor = Color{1, 1, 1, 1};
    return label;
}

// The zone's trigger, its pad and its ring; the ring's material holds the arc the zone runs down.
GameObject* ZoneBase(const std::string& name, Vec3 position, float size, Color colour) {
    GameObject* zone = GameObject::Create(name);
    // The tag is the character controller's own constant, so both sides keep using the same word
    // if it changes.
    zone->SetTag(IdlePlayerController::kZoneTag);
    zone->transform()->SetPosition(position);
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // Two units high and centred one unit up, the box reaches from the zone's height to 2 above
    // it. The character's sphere spans 0.05 to 0.95, so it overlaps the box when both stand at the
    // same height.
    trigger->size = Vec3(size, 2, size);
    trigger->center = Vec3(0, 1, 0);
    // The pad lies just under the zone's own height, where the buildings put their need labels.
    Part("Pad", zone->transform(), PrimitiveMesh::Cube, Vec3(0, -0.015f, 0), Vec3(size, 0.01f, size),
         Lighter(colour, 0.55f));
    // MakeCollectZone and MakeBuilding look this child up by the name "Ring" and use the result
    // without a check, so the name must match in all three places.
    GameObject* ring = GameObject::Create("Ring", zone->transform());
    // Lies above the pad and just below the zone's name label at 0.06, so the flat layers do not
    // share a height.
    ring->transform()->SetLocalPosition(Vec3(0, 0.04f, 0));
    ring->transform()->SetLocalRotation(math::Euler(90, 0, 0));
    auto* sprite = ring->AddComponent<SpriteRenderer>();
    sprite->size = Vec2(size * 0.95f);
    sprite->color = colour;
    MaterialPtr m = sprite->material();
    // The resting value is written under the zone's property name and the sprite renderer's, so
    // both start out in agreement.
    m->SetFloat(ZoneController::kArcProperty, ZoneController::kRingAtRest);
    m->SetFloat(SpriteRenderer::kArcProperty, ZoneController::kRingAtRest);
    return zone;
}

// The caller gets an event even when the clip is unknown; its clip list is then simply empty.
std::shared_ptr<SimpleAudioEvent> Sound(const std::string& name, const std::string& clip, float pitch) {
    auto sound = std::make_shared<SimpleAudioEvent>();
    sound->name = name;
    if (AudioClipPtr c = GetAudio().Clip(clip)) sound->clips.push_back(c);
    sound->volume = 0.6f;
    sound->pitch = pitch;
    return sound;
}

// Makes one sample object per resource as the pattern for its units. The sample keeps scale 1; the
// size from the layout travels beside it in resourceScale, and the stacking height in
// resourceHeight.
ArcadeIdleResourcesPtr MakeKind(const IdleLayout::Resource& r, Transform* holder) {
    auto kind = std::make_shared<ArcadeIdleResources>();
    GameObject* unit = CreatePrimitive(r.name, r.mesh, Vec3(0), Vec3(1), r.color, holder);
    kind->resourcePrefab = unit;
    kind->resourceString = r.name;
    kind->resourceHeight = r.height;
    kind->resourceScale = r.scale;
    return kind;
}

// "Idle" breathes, "Run" bobs and leans into the walk; the character's "Run" switches between them.
void AddWalkAnimations(GameObject* player) {
    auto* anim = player->AddComponent<Animator>();
    // Returns a function that keeps its own copies of bob and lean, because the animator calls it
    // long after this function has returned.
    auto pose = [](float bob, float lean) {
        return [bob, lean](Transform* t, float time) {
            // Must match the child's name in MakePlayer; without such a child the pose does
            // nothing.
            Transform* model = t->Find("Model");
            if (!model) return;
            const float wave = std::sin(time * 2 * math::kPi);
            // A lean above zero marks the run. Its height uses the absolute sine, giving two hops
            // per cycle and never dipping below the ground, while the idle pose swings both ways.
            // At time 0.75 the wave is -1: running puts the model at 0.12 with a roll of -4
            // degrees, idling at -0.03 with none.
            model->SetLocalPosition(Vec3(0, lean > 0 ? bob * std::fabs(wave) : bob * wave, 0));
            model->SetLocalRotation(math::Euler(lean, 0, lean > 0 ? 4 * wave : 0));
        };
    };
    anim->AddClip({"Idle", 1.6f, true, pose(0.03f, 0), {}});
    anim->AddClip({"Run", 0.4f, true, pose(0.12f, 8), {}});
    anim->defaultClip = "Idle";
    // In both calls the second argument is the character's "Run" flag and the others are clip
    // names, so "Run" means two different things here.
    anim->AddTransition("Idle", "Run", true, "Run");
    anim->AddTransition("Run", "Run", false, "Idle");
}

// Assembles the character from the inside out: visible model, animations, carry point, physics
// body and label, then the controller that is given references to them. The speed comes from the
// run's variables, the capacity and colour from the layout.
IdlePlayerController* MakePlayer(VariableStore& variables, const IdleLayout& layout) {
    GameObject* obj = GameObject::Create("IdlePlayer");
    obj->transform()->SetPosition(layout.playerPosition);
    // The visible parts hang under this child, and the animations move only it. The collider, the
    // carry point and the label sit on the root and so do not bob or lean.
    GameObject* model = GameObject::Create("Model", obj->transform());
    Transform* m = model->transform();
    GameObject* torso =
        Part("Body", m, PrimitiveMesh::Capsule, Vec3(0, 0.9f, 0), Vec3(0.76f, 1.05f, 0.6f), layout.playerColor);
    auto* look = torso->GetComponent<MeshRenderer>();
    look->figure = CharacterLimbs(0.42f, layout.playerColor, Color{0.25f, 0.28f, 0.4f, 1}, Lighter(layout.playerColor, 0.4f));
    look->contactShadow = 1.2f;
    Part("Head", m, PrimitiveMesh::Sphere, Vec3(0, 1.75f, 0), Vec3(0.6f), Lighter(layout.playerColor, 0.4f));
    Part("Nose", m, PrimitiveMesh::Cube, Vec3(0, 1.75f, 0.3f), Vec3(0.2f, 0.15f, 0.2f), kInk);
    AddWalkAnimations(obj);
    GameObject* carry = GameObject::Create("CarryPoint", obj->transform());
    // Behind the back at chest height; the nose at positive z shows which way is forward.
    carry->transform()->SetLocalPosition(Vec3(0, 1.0f, -0.6f));
    auto* body = obj->AddComponent<Rigidbody>();
    // With gravity off nothing pulls the body down, so it keeps the height the layout gave it.
    body->useGravity = false;
    auto* hit = obj->AddComponent<SphereCollider>();
    hit->radius = 0.45f;
    hit->center = Vec3(0, 0.5f, 0);

    TextLabel* max = Label("MaxText", obj->transform(), Vec3(0, 2.5f, -2), "MAX", 0.9f, kFull, false);
    max->gameObject()->AddComponent<MaxTextController>();
    // Hidden from the start; the controller receives the object as maxText below.
    max->gameObject()->SetActive(false);

    auto* player = obj->AddComponent<IdlePlayerController>();
    player->playerSpeed = variables.Float("idlePlayerSpeed");
    player->collectedResourceTarget = carry->transform();
    player->maxResourceCapacity = layout.playerCapacity;
    player->maxText = max->gameObject();
    // The body's radius plus the fence's half thickness inside the yard's edge.
    const Vec2 inset = layout.groundSize * 0.5f - Vec2(0.6f);
    // The yard is centred on the origin, so the area is symmetric. A 30 by 30 yard gives 15 - 0.6
    // = 14.4, and the character stays between -14.4 and 14.4 on both axes; the y of these vectors
    // stands for world z.
    player->walkAreaMin = -inset;
    player->walkAreaMax = inset;
    return player;
}

// The camera stands still over the middle of the yard, high enough that the whole yard, every
// zone and every building label fit a portrait phone screen.
void MakeCamera(const IdleLayout& layout) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.62f, 0.84f, 0.96f, 1};
    camera->sky = true;
    // The offset serves directly as a world position because the yard's middle is the origin. Only
    // the pitch turns the camera, so it looks along positive z and the buildings' fronts face it.
    cam->transform()->SetPositionAndRotation(layout.cameraOffset, math::Euler(layout.cameraPitch, 0, 0));
}

// A low fence round the yard; the character's own walk area keeps it inside.
void MakeFence(const IdleLayout& layout) {
    const Vec2 half = layout.groundSize * 0.5f;
    const Color wood{0.72f, 0.52f, 0.32f, 1};
    constexpr float kThick = 0.3f, kHigh = 0.6f;
    // The north and south rails are longer by one thickness to fill the corners. For a width of 30
    // they measure 30.3 and end at 15.15, flush with the outer faces of the west and east rails.
    CreatePrimitive("FenceNorth", PrimitiveMesh::Cube, Vec3(0, kHigh * 0.5f, half.y),
                    Vec3(layout.groundSize.x + kThick, kHigh, kThick), wood);
    CreatePrimitive("FenceSouth", PrimitiveMesh::Cube, Vec3(0, kHigh * 0.5f, -half.y),
                    Vec3(layout.groundSize.x + kThick, kHigh, kThick), wood);
    CreatePrimitive("FenceWest", PrimitiveMesh::Cube, Vec3(-half.x, kHigh * 0.5f, 0),
                    Vec3(kThick, kHigh, layout.groundSize.y), wood);
    CreatePrimitive("FenceEast", PrimitiveMesh::Cube, Vec3(half.x, kHigh * 0.5f, 0),
                    Vec3(kThick, kHigh, layout.groundSize.y), wood);
}

// Builds the zone's objects first and adds its controller last, while the object is asleep. The
// controller therefore finds its ring, stack, labels and resource set when it wakes.
CollectZoneController* MakeCollectZone(const IdleLayout& layout, const IdleLayout::CollectZone& z,
                                       const ArcadeIdleResourcesPtr& kind, Color colour) {
    GameObject* obj = ZoneBase(kind->resourceString + " Zone", z.position, layout.zoneSize, colour);
    Transform* t = obj->transform();
    GameObject* stack = GameObject::Create("Stack", t);
    stack->transform()->SetLocalPosition(Vec3(0));
    // Created without text and passed on as the controller's resourceTextField. It lies half a
    // unit in front of the pad's edge, on the camera's side.
    TextLabel* name = Label("Name", t, Vec3(0, 0.06f, -layout.zoneSize * 0.5f - 0.5f), "", 0.8f, kInk, true);
    TextLabel* full = Label("FullText", t, Vec3(0, 2.6f, 0), "FULL", 0.8f, kFull, false);
    full->gameObject()->SetActive(false);
    obj->SetActive(false);  // designer values first, then the zone wakes
    auto* zone = obj->AddComponent<CollectZoneController>();
    zone->zoneSpriteRenderer = t->Find("Ring")->gameObject()->GetComponent<SpriteRenderer>();
    zone->createdResorucesParent = stack->transform();
    zone->maxText = full->gameObject();
    zone->resourceData = kind;
    zone->initialPosition = Vec3(0, 0.1f, 0);
    zone->totalCapacity = z.capacity;
    zone->resourceTextField = name;
    // Has to stay after the last assignment; waking the object earlier would start the controller
    // with fields still unset.
    obj->SetActive(true);
    return zone;
}

// Differs from a collect zone in having a house, a drop point and a list of needs. The need label
// is one shared template for all buildings, not a label of this building's own.
GenerateZoneController* MakeBuilding(const IdleLayout& layout, const IdleLayout::Building& b,
                                     const std::vector<ArcadeIdleResourcesPtr>& kinds,
                                     TextLabel* labelTemplate) {
    const float half = layout.zoneSize * 0.5f;
    GameObject* obj = ZoneBase(b.name, b.position, layout.zoneSize, b.color);
    Transform* t = obj->transform();
    // The house stands behind its pad, away from the camera.
    Part("House", t, PrimitiveMesh::Cube, Vec3(0, 1.1f, half + 1.1f), Vec3(layout.zoneSize, 2.2f, 2),
         b.color);
    // A gable roof on the house's top, its ridge along the front.
    static const MeshPtr kGable = Mesh::Slab({{-0.5f, -1.f / 6.f}, {0.5f, -1.f / 6.f}, {0.f, 0.5f}}, {1, 1, 1});
    // Made as a cube for its colour and scale, then given the gable mesh. The triangle runs from
    // -1/6 to 1/2, so at height 1.2 its base lies at 2.4 - 0.2 = 2.2, exactly on the house's top,
    // and its tip at 3.0. The mesh is static, so it is made once and shared by every roof.
    Part("Roof", t, PrimitiveMesh::Cube, Vec3(0, 2.4f, half + 1.1f), Vec3(layout.zoneSize + 0.3f, 1.2f, 2.5f),
         Lighter(b.color, -0.4f))
        ->GetComponent<MeshRenderer>()
        ->sharedMesh = kGable;
    Label("Title", t, Vec3(0, 3.2f, half + 0.1f), b.name, 0.8f, kInk, false);
    GameObject* drop = GameObject::Create("Drop", t);
    // Near the pad's back right corner, half a unit in from both edges: a zone size of 3 puts it
    // at 1.0 on x and z.
    drop->transform()->SetLocalPosition(Vec3(half - 0.5f, 0.05f, half - 0.5f));
    // Asleep while the controller is added and filled, as in MakeCollectZone; the needs must be
    // complete before it wakes.
    obj->SetActive(false);
    auto* zone = obj->AddComponent<GenerateZoneController>();
    zone->zoneSpriteRenderer = t->Find("Ring")->gameObject()->GetComponent<SpriteRenderer>();
    zone->creationZoneTarget = drop->transform();
    zone->creationZoneTextField = labelTemplate;
    // The index is used unchecked. It fits because the kinds are made in the order of the layout's
    // resources, and Parse turns resource names into positions in that same list.
    for (const IdleLayout::Need& n : b.needs) zone->neededResources.push_back({kinds[n.resource], n.need});
    obj->SetActive(true);
    return zone;
}

}  // namespace

// Creates everything in the current scene and returns handles to the parts a caller may want. The
// order matters: the controller exists before the panels, the resource kinds before the zones and
// buildings that share them, and the panels before the stage title that hangs under them.
IdleScene BuildIdleScene(VariableStore& variables, const IdleLayout& layout) {
    IdleScene out;
    const int stageCount = static_cast<int>(layout.stages.size());
    // Comes before any indexing, for a layout that was not made by Parse. The result is then
    // returned with nothing built in it.
    if (stageCount == 0) {
        LogError("IdleScene: the layout has no stage; the arcade idle scene is not built");
        return out;
    }
    // The number of stages goes in because the answer indexes the list on the next line without a
    // check; it has to lie between 0 and stageCount - 1.
    out.stage = ArcadeIdleGameController::StoredStage(stageCount);
    const IdleLayout::Stage& stage = layout.stages[static_cast<size_t>(out.stage)];
    // The mode's controller comes first: the panel set's own controller then stands down as a
    // duplicate of the scene's one game controller.
    GameObject* controllerObj = GameObject::Create("ArcadeIdleGameController");
    auto* controller = controllerObj->AddComponent<ArcadeIdleGameController>();
    controller->Upgrades = variables.upgrades;
    controller->sessionCurrency = variables.Float("sessionCurrency");
    controller->gemSessionCurrency = variables.Float("gemSessionCurrency");
    controller->totalCurrency = variables.Float("totalCurrency");
    controller->GemTotalCurrency = variables.Float("gemTotalCurrency");
    controller->instagramAccount = variables.instagramAccount;
    controller->passLevel = true;
    controller->resourceCollectTime = layout.resourceCollectTime;
    controller->resourceCreationTime = layout.resourceCreationTime;
    controller->zoneFillSpeed = layout.zoneFillSpeed;
    controller->deliveryPay = layout.deliveryPay;
    // Taken from the current stage, whereas the timings and the pay per delivered unit are the
    // same for the whole layout.
    controller->completionPay = stage.completionPay;
    controller->stageIndex = out.stage;
    controller->stageCount = stageCount;
    auto* source = controllerObj->AddComponent<AudioSource>();
    source->playOnAwake = false;
    controller->audioSource = source;
    controller->collectAudio = Sound("collect", layout.collectSound, 1.1f);
    controller->dropAudio = Sound("drop", layout.dropSound, 1.f);
    out.controller = controller;

    // The top lies at -0.025. The pad of a zone at height 0 spans -0.02 to -0.01, so it shows just
    // above the ground without sharing a surface with it.
    CreatePrimitive("Ground", PrimitiveMesh::Cube, Vec3(0, -0.125f, 0),
                    Vec3(layout.groundSize.x, 0.2f, layout.groundSize.y), layout.groundColor);
    MakeFence(layout);

    GameObject* holder = GameObject::Create("Templates");
    // Children of an inactive object are inactive too, so the sample units and the label template
    // below do not appear in the scene.
    holder->SetActive(false);
    // One kind per resource, in the same order, so a resource index from the layout also works as
    // an index into out.kinds.
    for (const IdleLayout::Resource& r : layout.resources)
        out.kinds.push_back(MakeKind(r, holder->transform()));
    TextLabel* needTemplate = Label("NeedText", holder->transform(), Vec3(0), "", 0.6f, kInk, true);

    IdlePlayerController* player = MakePlayer(variables, layout);
    out.player = player;
    MakeCamera(layout);

    // The layout's collect zones are built in every stage; only the buildings below change from
    // one stage to the next.
    for (const IdleLayout::CollectZone& z : layout.collectZones)
        out.collectZones.emplace_back(
            MakeCollectZone(layout, z, out.kinds[z.resource], layout.resources[z.resource].color));
    for (const IdleLayout::Building& b : stage.buildings) {
        GenerateZoneController* zone = MakeBuilding(layout, b, out.kinds, needTemplate);
        out.buildings.emplace_back(zone);
        // The controller gets the building's object, while the returned scene keeps the zone
        // component.
        controller->buildingTargets.emplace_back(zone->gameObject());
    }

    // ReloadRound is handed over as a callback and not called here.
    out.panels = ModeScreens::Build(variables, &ModeScreens::ReloadRound);
    controller->resultText = out.panels.resultText;
    GameObject* title = GameObject::Create("StageTitle", out.panels.set.gamePlay->transform());
    auto* rt = title->AddComponent<RectTransform>();
    // Between the counters and the pause button, over the yard.
    rt->AnchorTo({0.5f, 1}, {0, -50});
    rt->SetSizeDelta({460, 90});
    auto* titleText = title->AddComponent<TextLabel>();
    // The stage index counts from 0 and the title from 1, so index 0 of 3 reads "Stage 1 of 3".
    titleText->text = "Stage " + std::to_string(out.stage + 1) + " of " + std::to_string(stageCount);
    titleText->fontSize = 54;
    titleText->bold = true;
    titleText->outlineWidth = 0.12f;
    titleText->outlineColor = Color{0.05f, 0.08f, 0.2f};
    // The panel set's controller carries the images for collected money and items, so they are
    // copied to the mode's controller. If it is already gone, the mode's own values stay as they
    // are.
    if (RunnerGameController* spare = out.panels.set.controller.Get()) {
        controller->collectableImagePrefab = spare->collectableImagePrefab;
        controller->collectableMoneyImagePrefab = spare->collectableMoneyImagePrefab;
    }
    return out;
}

}  // namespace suds::content
