// LevelMachine: the soap pipe and the soap machine of a runner level, made of primitives.
#include "content/LevelMachine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "cleaning/CupController.h"
#include "cleaning/DispenserController.h"
#include "cleaning/LiquidLevelPouringSync.h"
#include "cleaning/MiniGameController.h"
#include "cleaning/PipeController.h"
#include "cleaning/PitController.h"
#include "content/LevelParts.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/LiquidVolume.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "runner/PlayerController.h"
#include "runner/Shooter.h"
#include "runner/Throwable.h"
#include "runner/ThrowablePoolManager.h"

namespace suds::content {

using namespace level;

namespace {

// ---- Looks ----

const Color kPipeA{0.36f, 0.72f, 1.f, 1};
const Color kPipeB{0.9f, 0.96f, 1.f, 1};
const Color kSteel{0.78f, 0.82f, 0.9f, 1};
const Color kMachineBody{0.98f, 0.45f, 0.62f, 1};
const Color kMachineTrim{1.f, 0.86f, 0.32f, 1};
const Color kGlass{0.85f, 0.95f, 1.f, 0.35f};
const Color kBasin{0.3f, 0.4f, 0.7f, 1};
const Color kLabelBack{0.16f, 0.22f, 0.45f, 0.85f};
const Color kGateEntry{0.3f, 0.85f, 0.55f, 1};
const Color kGateExit{1.f, 0.62f, 0.25f, 1};

// The pipe runs this far left of the track's centre line, at this height; further left than 5 the
// pieces would cut across to the runner's connection point instead of following the bones.
constexpr float kPipeX = -3.6f;
constexpr float kPipeY = 0.9f;
constexpr int kBonesPerSegment = 2;  // every bone costs a look at the head each frame until passed

// The machine's stations stand where the machine puts its dispensers: 2.35 apart across the track.
constexpr float kStationX = 2.35f;
constexpr float kPitWidth = 1.7f;
constexpr float kPitsStart = 3.f;  // the runner centres and takes the cup before the pits begin
constexpr int kDispenserLevels = 8;

// Dispenser bands brighten with the level, so a better dispenser reads as one.
const std::array<Color, kDispenserLevels> kDispenserBands = {
    Color{0.75f, 0.78f, 0.85f, 1}, Color{0.45f, 0.8f, 1.f, 1}, Color{0.45f, 1.f, 0.6f, 1},
    Color{1.f, 0.88f, 0.35f, 1},   Color{1.f, 0.55f, 0.3f, 1}, Color{1.f, 0.45f, 0.75f, 1},
    Color{0.75f, 0.5f, 1.f, 1},    Color{0.3f, 1.f, 0.95f, 1},
};

Color Darker(Color c, float f) {
    return Color{c.r * f, c.g * f, c.b * f, c.a};
}

ParticleSystem* Effect(const std::string& name, Transform* parent, Vec3 localPos, Vec3 euler, Color colour) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    o->transform()->SetLocalEulerAngles(euler);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = colour;
    ps->loop = false;
    return ps;
}

// ---- Pipe ----

// One hose ring on a bone: it collapses with the bone once the head has passed it.
void HoseRing(GameObject* bone, int index, float length) {
    GameObject* ring = Part("Hose", bone->transform(), {0, 0, 0}, {0.42f, length, 0.42f},
                            index % 2 ? kPipeA : kPipeB, PrimitiveMesh::Cylinder);
    ring->transform()->SetLocalEulerAngles({90, 0, 0});
}

// A track-side segment: child 0 its start, child 1 its bones, which lie along the track from `fromD`
// towards the machine. The pipe puts the segment at its local (0, 0, -4k - 4); the bones are placed so
// that they land on the track wherever that is.
void Segment(Transform* pipe, const Track& track, int k, float fromD, Vec3 pipeOrigin) {
    GameObject* seg = GameObject::Create("Segment" + std::to_string(k), pipe);
    seg->AddComponent<Animator>()->SetEnabled(false);
    GameObject::Create("Start", seg->transform());
    GameObject* bones = GameObject::Create("Bones", seg->transform());
    const Vec3 segmentAt =
        pipeOrigin + Vec3{0, 0, -PipeController::kSegmentLength * static_cast<float>(k + 1)};
    const float step = PipeController::kSegmentLength / kBonesPerSegment;
    for (int b = 0; b < kBonesPerSegment; ++b) {
        const float d = fromD + step * (static_cast<float>(b) + 0.5f);
        if (d < 0.5f) continue;  // the track starts here
        TrackPlace at = track.At(d, kPipeX);
        GameObject* bone = GameObject::Create("Bone", bones->transform());
        bone->transform()->SetLocalPosition(at.position + Vec3{0, kPipeY, 0} - segmentAt);
        bone->transform()->SetLocalRotation(at.rotation);
        HoseRing(bone, b, step * 1.02f);
        if (b == 0) {
            Part("Clamp", bone->transform(), {0, 0, 0}, {0.52f, 0.08f, 0.52f}, kSteel,
                 PrimitiveMesh::Cylinder)
                ->transform()
                ->SetLocalEulerAngles({90, 0, 0});
            Part("Post", bone->transform(), {0, -kPipeY * 0.5f, 0}, {0.12f, kPipeY, 0.12f}, kSteel);
        }
    }
}

// The head segment rides on the runner: its start carries the funnel and entry point, its bones the hose
// down to the track-side pipe. The pipe keeps the head's first two children and hands the later ones to
// the track side; the bone holder then sits at the head's local (-3.5, 0, 0), which the bones undo.
void HeadSegment(Transform* pipe) {
    GameObject* head = GameObject::Create("PipeHead", pipe);
    head->AddComponent<Animator>()->SetEnabled(false);
    GameObject* start = GameObject::Create("PipeStart", head->transform());
    GameObject::Create("Entry", start->transform())->transform()->SetLocalPosition({0, 0.5f, 0});
    Part("Funnel", start->transform(), {0, 0.3f, 0}, {0.8f, 0.35f, 0.8f}, kPipeA, PrimitiveMesh::Cylinder);
    Part("FunnelRim", start->transform(), {0, 0.48f, 0}, {0.9f, 0.06f, 0.9f}, kPipeB,
         PrimitiveMesh::Cylinder);
    GameObject* bones = GameObject::Create("Bones", head->transform());
    const Vec3 undo{3.5f, 0, 0};
    const Vec3 route[] = {{0, 0.05f, 0.35f}, {0, -0.35f, 0.95f}, {0, -0.75f, 1.6f}, {0, -1.05f, 2.35f}};
    int i = 0;
    for (const Vec3& at : route) {
        GameObject* bone = GameObject::Create("Bone", bones->transform());
        bone->transform()->SetLocalPosition(at + undo);
        bone->transform()->SetLocalEulerAngles({-30, 0, 0});
        HoseRing(bone, i++, 0.75f);
    }
    // Handed to the track side by the pipe.
    GameObject::Create("TrackSideAnchor", head->transform());
    GameObject::Create("TrackSideAnchor", head->transform());
}

// ---- Machine parts ----

GameObject* MiniGameGate(const std::string& name, Transform* parent, float z, const std::string& text,
                         Color colour, float width) {
    GameObject* gate = GameObject::Create(name, parent);
    gate->transform()->SetLocalPosition({0, 0, z});
    gate->SetTag("MiniGame");
    Trigger(gate, {width + 2, 3, 0.5f}, {0, 1.5f, 0});
    const float half = width * 0.5f + 0.25f;
    Part("PostL", gate->transform(), {-half, 1.6f, 0}, {0.3f, 3.2f, 0.3f}, colour);
    Part("PostR", gate->transform(), {half, 1.6f, 0}, {0.3f, 3.2f, 0.3f}, colour);
    Part("Top", gate->transform(), {0, 3.3f, 0}, {width + 0.8f, 0.45f, 0.3f}, colour);
    WorldText("Sign", gate->transform(), {0, 3.3f, -0.2f}, text, 0.36f, Color::White(), {width, 0.45f});
    return gate;
}

// The tank beside the entry: its liquid shows the current soap colour, the stream pours into the cup.
// A glass cylinder and, filling the same space, a liquid at `level` (0..1) in `colour`; answers the liquid.
GameObject* GlassOfLiquid(const std::string& glassName, const std::string& liquidName, Transform* parent,
                          Vec3 localPos, Vec3 size, float level, Color colour) {
    Part(glassName, parent, localPos, size, kGlass, PrimitiveMesh::Cylinder)
        ->GetComponent<MeshRenderer>()
        ->material()
        ->gloss = 0.85f;
    GameObject* liquid = GameObject::Create(liquidName, parent);
    liquid->transform()->SetLocalPosition(localPos);
    liquid->transform()->SetLocalScale(size);
    auto* lv = liquid->AddComponent<LiquidVolume>();
    lv->level = level;
    lv->mainColor = colour;
    return liquid;
}

void Tank(MiniGameController& m, Transform* root, const std::vector<Color>& colours) {
    GameObject* tank = GameObject::Create("Tank", root);
    tank->transform()->SetLocalPosition({-4.4f, 0, 1.2f});
    Part("Base", tank->transform(), {0, 0.3f, 0}, {2.f, 0.6f, 2.f}, kMachineBody, PrimitiveMesh::Cylinder);
    GameObject* liquid = GlassOfLiquid("Glass", "MachineLiquid", tank->transform(), {0, 2.f, 0},
                                       {1.8f, 2.8f, 1.8f}, 0.6f, colours[0]);
    Part("Lid", tank->transform(), {0, 3.5f, 0}, {2.f, 0.25f, 2.f}, kMachineTrim, PrimitiveMesh::Cylinder);
    Part("Spout", tank->transform(), {0.9f, 2.6f, 0}, {0.9f, 0.22f, 0.22f}, kSteel);
    Part("SpoutTip", tank->transform(), {1.35f, 2.45f, 0}, {0.26f, 0.3f, 0.26f}, kSteel,
         PrimitiveMesh::Cylinder);
    m.machineLiquid = liquid;
    // Over the cup that stands at the tank's foot.
    ParticleSystem* stream =
        Effect("SoapStream", tank->transform(), {1.35f, 2.3f, 0}, {90, 0, 0}, colours[0]);
    stream->startSpeed = 3;
    stream->coneAngle = 6;
    stream->emissionRate = 50;
    stream->duration = 0.35f;
    stream->startLifetime = 0.5f;
    stream->startSize = 0.22f;
    stream->gravity = 4;
    stream->gameObject()->SetActive(false);
    m.SoapParticle = stream->gameObject();
    ParticleSystem* bubbles =
        Effect("Bubbles", tank->transform(), {0, 3.7f, 0}, {-90, 0, 0}, Color{1, 1, 1, 0.9f});
    bubbles->look = ParticleSystem::Look::Bubble;
    bubbles->startSpeed = 1.5f;
    bubbles->coneAngle = 35;
    bubbles->burstCount = 6;
    bubbles->emissionRate = 12;
    bubbles->duration = 0.5f;
    bubbles->startSize = 0.25f;
    bubbles->sizeOverLifetime = 1.6f;
    bubbles->gameObject()->SetActive(false);
    m.machineParticle = bubbles->gameObject();
}

// The cup: its body (child 0) with the liquid, the pound counter, the floating soap (body child 0) and
// the pour stream (body child 1, whose child 1 is the pour particles).
void Cup(MiniGameController& m, Transform* root, float lbs, const std::vector<Color>& colours) {
    GameObject* cup = GameObject::Create("Cup", root);
    cup->transform()->SetLocalPosition({-3.05f, 0.1f, 1.2f});
    GameObject* body = GameObject::Create("CupBody", cup->transform());
    body->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* lv = body->AddComponent<LiquidVolume>();
    lv->level = CupController::kFloor;
    lv->mainColor = colours[0];
    lv->height = 0.9f;
    body->transform()->SetLocalScale({0.8f, 1.f, 0.8f});
    auto* box = body->AddComponent<BoxCollider>();
    box->size = {1, 1, 1};
    auto* controller = body->AddComponent<CupController>();
    controller->lbs = lbs;

    GameObject* floater = GameObject::Create("Floater", body->transform());
    floater->transform()->SetLocalScale({0.25f, 0.25f, 0.25f});
    auto* rb = floater->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    Part("SoapBit", floater->transform(), {0, 0, 0}, {1.4f, 0.7f, 1.f}, Color{1, 1, 1, 1});
    floater->AddComponent<LiquidLevelPouringSync>();

    GameObject* pour = GameObject::Create("PourStream", body->transform());
    pour->transform()->SetLocalPosition({0.55f, 0.45f, 0});
    pour->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* pourPs = pour->AddComponent<ParticleSystem>();
    pourPs->playOnAwake = false;
    pourPs->startColor = colours[0];
    pourPs->startSpeed = 2.5f;
    pourPs->coneAngle = 5;
    pourPs->emissionRate = 40;
    pourPs->startLifetime = 0.5f;
    pourPs->startSize = 0.2f;
    pourPs->gravity = 3;
    GameObject* base = Part("StreamBase", pour->transform(), {0, 0, 0.7f}, {0.16f, 0.7f, 0.16f}, colours[0],
                            PrimitiveMesh::Cylinder);
    base->transform()->SetLocalEulerAngles({90, 0, 0});
    ParticleSystem* drops = Effect("PourParticles", pour->transform(), {0, 0, 1.3f}, {0, 0, 0}, colours[0]);
    drops->loop = true;
    drops->emissionRate = 25;
    drops->startSpeed = 1.2f;
    drops->coneAngle = 50;
    drops->startSize = 0.18f;
    drops->gravity = 2;
    drops->gameObject()->SetActive(false);
    pour->SetActive(false);

    Part("Glass", body->transform(), {0, 0, 0}, {1, 1, 1}, kGlass, PrimitiveMesh::Cylinder)
        ->GetComponent<MeshRenderer>()
        ->material()
        ->gloss = 0.85f;
    Part("Rim", body->transform(), {0, 0.5f, 0}, {1.05f, 0.06f, 1.05f}, kPipeB, PrimitiveMesh::Cylinder);
    Part("Handle", body->transform(), {-0.6f, 0.05f, 0}, {0.14f, 0.6f, 0.3f}, kPipeB);
    GameObject* counter = GameObject::Create("Counter", body->transform());
    counter->transform()->SetLocalPosition({0, 1.05f, 0});
    Part("CounterBack", counter->transform(), {0, 0, 0.05f}, {1.5f, 0.45f, 0.04f}, kLabelBack);
    TextLabel* text = WorldText("CounterText", counter->transform(), {0, 0, -0.02f}, "0 lbs", 0.36f,
                                Color::White(), {1.45f, 0.45f});
    controller->counter = counter;
    controller->counterText = text;
    m.cup = cup;
}

// One template per dispenser level: child 0 the pump head (it recoils with each shot), the bottle and
// its liquid, a band in the level's colour and the shooter that fires blobs down the track once the
// runner carries it (carried dispensers turn a quarter right; the shooter turns back).
GameObject* DispenserTemplate(int level, Transform* list, GameObject* blob, VariableStore& variables) {
    const std::vector<Color>& colours = SoapColours(variables);
    GameObject* t = GameObject::Create("Dispenser" + std::to_string(level), list);
    GameObject* head = GameObject::Create("Head", t->transform());
    head->transform()->SetLocalPosition({0, 0.82f, 0});
    Part("Pump", head->transform(), {0, 0.08f, 0}, {0.16f, 0.2f, 0.16f}, Color::White(),
         PrimitiveMesh::Cylinder);
    Part("Nozzle", head->transform(), {0, 0.2f, 0.12f}, {0.12f, 0.08f, 0.3f}, Color::White());
    GameObject* liquid =
        GlassOfLiquid("Bottle", "Liquid", t->transform(), {0, 0.38f, 0}, {0.5f, 0.76f, 0.5f}, 0, colours[0]);
    const Color band = kDispenserBands[static_cast<size_t>(level)];
    Part("Band", t->transform(), {0, 0.62f, 0}, {0.54f, 0.1f, 0.54f}, band, PrimitiveMesh::Cylinder);
    Part("Foot", t->transform(), {0, 0.03f, 0}, {0.56f, 0.06f, 0.56f}, Darker(band, 0.8f),
         PrimitiveMesh::Cylinder);
    auto* dc = t->AddComponent<DispenserController>();
    dc->dispenserIndex = level;
    dc->liqued = liquid;

    GameObject* s = GameObject::Create("Shooter", t->transform());
    s->transform()->SetLocalPosition({0, 0.9f, 0});
    s->transform()->SetLocalEulerAngles({0, -90, 0});
    s->AddComponent<ThrowablePoolManager>()->ThrowablePrefab = blob;
    auto* shooter = s->AddComponent<Shooter>();
    shooter->fireRate = 5;  // a shot every 0.58 s once the dispenser's level is added
    shooter->range = 22;    // four seconds of the end run ahead
    shooter->power = 1;
    shooter->throwableSpeed = 22;
    shooter->fireRateLimits = variables.Clamp("fireRateLimits");
    shooter->rangeLimits = variables.Clamp("rangeLimits");
    shooter->powerLimits = variables.Clamp("powerLimits");
    shooter->shootColors = colours;
    return t;
}

// The soap blob the shooters fire: a pulsing sphere in the soap's colour with a burst for its hit. Its
// body sweeps its path, so a fast blob meets every thin gate and plate on the way.
GameObject* BlobTemplate(Transform* holder, const std::vector<Color>& colours) {
    GameObject* b = GameObject::Create("Blob", holder);
    auto* sphere = b->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.3f;
    auto* body = b->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->sweepTriggers = true;
    auto* t = b->AddComponent<Throwable>();
    GameObject* shoot = GameObject::Create("Shoot", b->transform());
    shoot->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
    auto* mesh = shoot->AddComponent<SkinnedMeshRenderer>();
    mesh->mesh = PrimitiveMesh::Sphere;
    mesh->SetMaterial(Mat("Blob", colours[0]));
    t->shoot = shoot;
    ParticleSystem* burst = Effect("Burst", b->transform(), {0, 0, 0}, {-90, 0, 0}, Color{1, 1, 1, 0.9f});
    burst->burstCount = 10;
    burst->look = ParticleSystem::Look::Bubble;
    burst->emissionRate = 0;
    burst->startSpeed = 3;
    burst->coneAngle = 70;
    burst->startLifetime = 0.4f;
    burst->startSize = 0.18f;
    burst->gravity = 5;
    burst->gameObject()->SetActive(false);
    t->particle = burst->gameObject();
    return b;
}

// Three pits across the lanes, then the lane dividers: the machine takes the right station's pit at
// (child count - 4).
void Pits(MiniGameController& m, Transform* root, float length, const std::vector<Color>& colours) {
    GameObject* pits = GameObject::Create("Pits", root);
    const float z = kPitsStart + length * 0.5f;
    std::vector<Color> deep;
    for (const Color& c : colours) deep.push_back(Darker(c, 0.7f));
    for (int i = 0; i < MiniGameController::kStations; ++i) {
        GameObject* pit = GameObject::Create("Pit" + std::to_string(i), pits->transform());
        pit->SetTag("Pit");
        pit->transform()->SetLocalPosition({kStationX * static_cast<float>(i - 1), 0, z});
        Trigger(pit, {kPitWidth, 3, length}, {0, 1.5f, 0});
        Part("Basin", pit->transform(), {0, -0.05f, 0}, {kPitWidth + 0.1f, 0.12f, length}, kBasin);
        GameObject* liquid = Part("PitLiquid", pit->transform(), {0, 0, 0},
                                  {kPitWidth - 0.1f, 0.1f, length - 0.2f}, colours[0]);
        auto* pc = pit->AddComponent<PitController>();
        pc->liquid = liquid;
        pc->colors = deep;
    }
    for (int i = 0; i < 3; ++i) {
        // Dividers at the lanes' outer edges and between them.
        const float x = i == 0 ? -kStationX * 1.5f : (i == 1 ? -kStationX * 0.5f : kStationX * 0.5f);
        Part("Divider" + std::to_string(i), pits->transform(), {x, 0.1f, z}, {0.18f, 0.2f, length}, kSteel);
    }
    m.pits = pits;
}

// A label over each station: child 1 the weight still missing, child 2 the level.
void Labels(MiniGameController& m, Transform* root, float z) {
    GameObject* labels = GameObject::Create("Percentages", root);
    for (int i = 0; i < MiniGameController::kStations; ++i) {
        GameObject* label = GameObject::Create("Label" + std::to_string(i), labels->transform());
        label->transform()->SetLocalPosition({kStationX * static_cast<float>(i - 1), 2.6f, z});
        Part("Back", label->transform(), {0, 0, 0.05f}, {1.9f, 0.9f, 0.05f}, kLabelBack);
        WorldText("Weight", label->transform(), {0, -0.18f, -0.02f}, "", 0.34f, Color::White(),
                  {1.8f, 0.42f});
        WorldText("Level", label->transform(), {0, 0.2f, -0.02f}, "", 0.3f, kMachineTrim, {1.8f, 0.38f});
    }
    m.percentages = labels;
}

}  // namespace

const std::vector<Color>& SoapColours(const VariableStore& variables) {
    if (!variables.soapColors.empty()) return variables.soapColors;
    // Without a list in the variables file: one colour for each of the knife upgrade's eleven levels.
    static const std::vector<Color> builtIn = {
        Color{0.98f, 0.55f, 0.78f, 1}, Color{0.5f, 0.88f, 0.58f, 1},  Color{0.45f, 0.7f, 1.f, 1},
        Color{1.f, 0.85f, 0.35f, 1},   Color{0.75f, 0.55f, 0.98f, 1}, Color{1.f, 0.6f, 0.35f, 1},
        Color{0.35f, 0.9f, 0.9f, 1},   Color{1.f, 0.45f, 0.45f, 1},   Color{0.65f, 0.95f, 0.35f, 1},
        Color{0.55f, 0.6f, 1.f, 1},    Color{1.f, 0.75f, 0.9f, 1},
    };
    return builtIn;
}

void BuildSoapPipe(const SplinePath& path, const LevelLayout& layout, PlayerController& player) {
    Track track(path);
    const float endD = layout.machine.present ? layout.machine.d + 1.5f : layout.end.d;
    GameObject* pipe = GameObject::Create("Pipe");
    // Segment k lies 4 (k + 1) behind the pipe's origin, so segment 0 is the one at the machine.
    const Vec3 origin = track.At(endD).position;
    pipe->transform()->SetPosition(origin);
    const int segments = std::max(1, static_cast<int>(std::ceil(endD / PipeController::kSegmentLength)));
    for (int k = 0; k < segments; ++k)
        Segment(pipe->transform(), track, k,
                endD - PipeController::kSegmentLength * static_cast<float>(k + 1), origin);
    HeadSegment(pipe->transform());
    pipe->AddComponent<PipeController>();
    player.pipeController = pipe;

    // On the runner's root, which follows the track: child 1 is the coupling left at the machine's
    // entry, then the point pieces head for where a bone has collapsed.
    Transform* root = player.transform()->parent();
    GameObject* coupling = GameObject::Create("PipeCoupling", root);
    coupling->transform()->SetLocalPosition({kPipeX, kPipeY, -2.4f});
    Part("Ring", coupling->transform(), {0, 0, 0}, {0.56f, 0.12f, 0.56f}, kSteel, PrimitiveMesh::Cylinder)
        ->transform()
        ->SetLocalEulerAngles({90, 0, 0});
    GameObject* connection = GameObject::Create("PipeConnection", root);
    connection->transform()->SetLocalPosition({-3.5f, 2, 0});
    player.pipeConnection = connection;
}

void BuildSoapMachine(VariableStore& variables, const SplinePath& path, const LevelLayout& layout) {
    if (!layout.machine.present) return;
    const LevelLayout::Machine& machine = layout.machine;
    Track track(path);
    GameObject* root = GameObject::Create("SoapMachine");
    Place(root, track.At(machine.d));
    Transform* r = root->transform();
    auto* m = root->AddComponent<MiniGameController>();

    const float pitsLength = machine.length - kPitsStart - 6.f;
    const float toolsZ = kPitsStart + pitsLength + 0.6f;
    const std::vector<Color>& colours = SoapColours(variables);
    Tank(*m, r, colours);
    Cup(*m, r, machine.cupLbs, colours);
    Pits(*m, r, pitsLength, colours);
    Labels(*m, r, toolsZ);

    GameObject* tools = GameObject::Create("Tools", r);
    tools->transform()->SetLocalPosition({0, 0, toolsZ});
    for (int i = 0; i < MiniGameController::kStations; ++i)
        Part("Stand" + std::to_string(i), tools->transform(),
             {kStationX * static_cast<float>(i - 1), 0.6f, 0}, {0.7f, 1.2f, 0.7f}, kMachineBody,
             PrimitiveMesh::Cylinder);
    m->tools = tools;

    GameObject* templates = GameObject::Create("MachineTemplates", r);
    templates->SetActive(false);
    GameObject* blob = BlobTemplate(templates->transform(), colours);
    GameObject* list = GameObject::Create("DispenserTemplates", r);
    for (int level = 0; level < kDispenserLevels; ++level)
        DispenserTemplate(level, list->transform(), blob, variables);
    list->SetActive(false);
    m->dispensersList = list;

    // The shelf of full dispensers spans the track just before the end gate.
    GameObject* shelf = GameObject::Create("Shelf", r);
    shelf->transform()->SetLocalPosition({0, 0, machine.length - 3.f});
    m->activatedDispenser = shelf;
    Part("ShelfBoard", r, {0, 0.1f, machine.length - 3.f}, {7.4f, 0.2f, 1.f}, kMachineTrim);
    WorldText("ShelfSign", r, {-4.3f, 1.2f, machine.length - 3.f}, "READY", 0.36f, kMachineTrim,
              {1.6f, 0.5f});
    m->miniGameEnd = GameObject::Create("MiniGameEnd", r);
    m->miniGameEnd->transform()->SetLocalPosition({0, 0, machine.length});

    // The gates' grandparent is the machine: the runner finds it from the gate it enters.
    GameObject* gates = GameObject::Create("Gates", r);
    MiniGameGate("EntryGate", gates->transform(), 0, "POUR THE SOAP!", kGateEntry, 6.f);
    MiniGameGate("EndGate", gates->transform(), machine.length - 1.f, "SHOOT!", kGateExit, 6.f);

    // The machine's floor, wider than the track: the stations and the tank stand on it.
    Part("Floor", r, {-0.6f, -0.24f, machine.length * 0.5f}, {8.2f, 0.46f, machine.length + 3.f},
         Color{0.8f, 0.86f, 1.f, 1});
}

}  // namespace suds::content
