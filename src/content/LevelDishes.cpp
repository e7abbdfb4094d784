// LevelDishes: the dirty dishes, their conveyor bands and the stackables beside a runner track.
#include "content/LevelDishes.h"

#include "content/LevelParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/NumberText.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace suds::content {

namespace {

using level::Mat;
using level::Part;
using level::TrackPlace;
using level::Trigger;
using DirtType = DirtyObjectController::DirtType;
using DishType = DirtyObjectController::DishType;

// ---- Measures ----

constexpr float kRailWidth = 0.3f;  // the track's rails, outside its width
constexpr float kDishGap = 0.8f;    // from the rail to a dish's centre
constexpr float kStandTop = 0.3f;   // dishes wait on stands this high; the band is higher
// A clean plate's centre lands at y 1.4 and a glass's origin at y 0.6: sized so both touch the belt.
constexpr float kPlateRadius = 1.4f - kDishBandTop;
constexpr float kGlassBase = kDishBandTop - 0.6f;  // a glass's foot above its origin
constexpr float kBandWidth = 1.1f;
constexpr float kBandLeadIn = 1.2f;  // belt before the first dish
constexpr float kBandRunOut = 6.f;   // belt after the last dish, so the last clean dish is seen riding
constexpr float kGroundY = -2.5f;    // the ground under the raised track
constexpr float kBlobLane = 1.f;     // a dish's trigger reaches in to this far from the track's centre
constexpr float kBlobReach = 2.3f;   // and up to this height: blobs fly between the two

// ---- Colours ----

const Color kPorcelain{0.99f, 0.99f, 1.f, 1};
const Color kPlateAccent{0.32f, 0.58f, 1.f, 1};
const Color kGlass{0.6f, 0.86f, 1.f, 0.6f};
const Color kGlassRim{0.92f, 0.98f, 1.f, 0.95f};
const Color kGlassShine{1.f, 1.f, 1.f, 0.95f};
const Color kStand{1.f, 0.86f, 0.62f, 1};
const Color kStandLeg{0.86f, 0.66f, 0.44f, 1};
const Color kBelt{0.38f, 0.46f, 0.58f, 1};
const Color kBandBody{0.42f, 0.56f, 0.92f, 1};
const Color kBandSteel{0.84f, 0.89f, 0.96f, 1};
const Color kCrate{1.f, 0.76f, 0.28f, 1};
const Color kBarBack{0.12f, 0.16f, 0.3f, 0.85f};
const Color kBarFill{0.36f, 0.92f, 0.44f, 1};
const Color kStackBase{1.f, 0.52f, 0.5f, 1};
const Color kStackSoap{0.98f, 0.55f, 0.78f, 1};
const Color kStackBar{0.35f, 0.8f, 1.f, 1};

// What each kind of dirt looks like: see-through films, and the lumps stuck on top.
struct DirtLook {
    std::array<Color, 2> films;
    std::array<Color, 3> lumps;
};
DirtLook LookOf(DirtType type) {
    switch (type) {
        case DirtType::alpha:  // greasy brown film
            return {{Color{0.56f, 0.41f, 0.2f, 0.85f}, Color{0.4f, 0.28f, 0.14f, 0.9f}}, {}};
        case DirtType::solid:  // stuck food: sauce, crumbs, herbs
            return {
                {},
                {Color{0.86f, 0.36f, 0.16f, 1}, Color{0.52f, 0.33f, 0.17f, 1}, Color{0.55f, 0.64f, 0.2f, 1}}};
        case DirtType::both:  // grime with bits in it
            return {
                {Color{0.47f, 0.49f, 0.27f, 0.85f}, Color{0.36f, 0.36f, 0.2f, 0.9f}},
                {Color{0.5f, 0.31f, 0.15f, 1}, Color{0.82f, 0.42f, 0.18f, 1}, Color{0.4f, 0.26f, 0.12f, 1}}};
    }
    return {};
}

// The layout's dirt names: the dirt types by name, and the two dirts of the level files ("dirt" a
// film that fades, "dirt_1" lumps that are knocked off).
std::optional<DirtType> DirtOf(const std::string& name) {
    static const std::map<std::string, DirtType> kNames = {
        {"alpha", DirtType::alpha}, {"solid", DirtType::solid},  {"both", DirtType::both},
        {"dirt", DirtType::alpha},  {"dirt_1", DirtType::solid},
    };
    auto it = kNames.find(name);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
}

// The four glasses: foot radius, lip radius, height.
struct GlassShape {
    float foot, lip, height;
    float RadiusAt(float y) const { return foot + (lip - foot) * std::clamp(y / height, 0.f, 1.f); }
};
constexpr std::array<GlassShape, DirtyObjectController::kGlassKinds> kGlasses = {{
    {0.3f, 0.35f, 0.85f},   // tumbler
    {0.26f, 0.28f, 1.1f},   // highball
    {0.36f, 0.38f, 0.62f},  // short and wide
    {0.22f, 0.4f, 0.92f},   // flared
}};

// ---- Small builders ----

// The dish texts: the level's world text, white with a slightly heavier edge.
TextLabel* WorldText(const std::string& name, Transform* parent, Vec3 localPos, const std::string& text,
                     float size, Vec2 rect) {
    TextLabel* label = level::WorldText(name, parent, localPos, text, size, Color::White(), rect);
    label->outlineWidth = 0.18f;
    return label;
}

// A progress bar on a small world-space panel facing the runner: child 0 its back, child 1 its fill.
struct Bar {
    GameObject* root = nullptr;
    Image* fill = nullptr;
};
Bar MakeBar(const std::string& name, Transform* parent, Vec3 localPos, Vec2 size, Color fillColour) {
    constexpr float kUnitsPerMetre = 100;
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    root->AddComponent<RectTransform>()->SetSizeDelta(size * kUnitsPerMetre);
    root->transform()->SetLocalPosition(localPos);
    root->transform()->SetLocalScale(Vec3(1 / kUnitsPerMetre));
    GameObject* back = GameObject::Create("Back", root->transform());
    back->AddComponent<RectTransform>()->StretchToParent();
    auto* backImage = back->AddComponent<Image>();
    backImage->color = kBarBack;
    backImage->cornerRadius = size.y * kUnitsPerMetre * 0.5f;
    GameObject* fillObj = GameObject::Create("Fill", root->transform());
    const float inset = size.y * kUnitsPerMetre * 0.18f;
    fillObj->AddComponent<RectTransform>()->StretchToParent(inset, inset, inset, inset);
    auto* fill = fillObj->AddComponent<Image>();
    fill->color = fillColour;
    fill->cornerRadius = (size.y * kUnitsPerMetre - 2 * inset) * 0.5f;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::kLeft;
    fill->fillAmount = 0;
    return {root, fill};
}

ParticleSystem* Effect(GameObject* o, Color colour, int burst, float speed, float size, float life) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->emissionRate = 0;
    ps->duration = 0.3f;
    ps->burstCount = burst;
    ps->startColor = colour;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = life;
    ps->coneAngle = 60;
    ps->gravity = 2.5f;
    ps->sizeOverLifetime = 0.3f;
    o->SetActive(false);
    return ps;
}

// ---- Generated meshes ----

// Collects triangles per sub-mesh, each wound so that its front faces along the vertex normals.
class MeshBuilder {
public:
    explicit MeshBuilder(const std::string& name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = name; }
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_->vertices.size() - 1);
    }
    void Triangle(int sub, uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), n[a] + n[b] + n[c]) > 0) std::swap(b, c);
        if (static_cast<size_t>(sub) >= tris_.size()) tris_.resize(static_cast<size_t>(sub) + 1);
        tris_[static_cast<size_t>(sub)].insert(tris_[static_cast<size_t>(sub)].end(), {a, b, c});
    }
    void Quad(int sub, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(sub, a, b, c);
        Triangle(sub, a, c, d);
    }
    MeshPtr Finish() {
        for (const auto& t : tris_) mesh_->AddSubMesh(t);
        return mesh_;
    }

private:
    MeshPtr mesh_;
    std::vector<std::vector<uint32_t>> tris_;
};

// A point of a turned profile: `r` from the axis at height `y`; `sub` is the sub-mesh of the piece
// from this point to the next. Profiles run so that the outside lies to the right of the direction of
// travel in the (r, y) plane.
struct ProfilePoint {
    float r, y;
    int sub;
};

// Turns `profile` about the y axis; `rotate` and then `offset` map the turned frame into the object's,
// and `subAt` may re-assign a slice of a piece to another sub-mesh (a highlight).
void Lathe(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int slices,
           const std::function<Vec3(Vec3)>& rotate, Vec3 offset,
           const std::function<int(size_t piece, float angle, int sub)>& subAt = nullptr) {
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& p0 = profile[i];
        const ProfilePoint& p1 = profile[i + 1];
        Vec2 along{p1.r - p0.r, p1.y - p0.y};
        if (glm::length(along) < 1e-6f) continue;
        Vec2 out = glm::normalize(Vec2{-along.y, along.x});
        for (int s = 0; s < slices; ++s) {
            const float a0 = 2 * math::kPi * static_cast<float>(s) / static_cast<float>(slices);
            const float a1 = 2 * math::kPi * static_cast<float>(s + 1) / static_cast<float>(slices);
            auto vertex = [&](const ProfilePoint& p, float a, float v) {
                Vec3 pos{p.r * std::cos(a), p.y, p.r * std::sin(a)};
                Vec3 n{out.x * std::cos(a), out.y, out.x * std::sin(a)};
                return b.Vertex(rotate(pos) + offset, rotate(n), {a / (2 * math::kPi), v});
            };
            const float v0 = static_cast<float>(i) / static_cast<float>(profile.size());
            const float v1 = static_cast<float>(i + 1) / static_cast<float>(profile.size());
            uint32_t q0 = vertex(p0, a0, v0), q1 = vertex(p0, a1, v0), q2 = vertex(p1, a1, v1),
                     q3 = vertex(p1, a0, v1);
            const int sub = subAt ? subAt(i, (a0 + a1) * 0.5f, p0.sub) : p0.sub;
            b.Quad(sub, q0, q1, q2, q3);
        }
    }
}

Vec3 Upright(Vec3 v) {
    return v;
}
// A plate turned about y stands on its edge with its face towards -z, where the runner comes from,
// leaning back a little so that its face catches the light and the camera.
constexpr float kPlateLean = 20.f;
Quat PlateLean() {
    return math::Euler(kPlateLean, 0, 0);
}
Vec3 FacingRunner(Vec3 v) {
    return PlateLean() * Vec3{v.x, v.z, -v.y};
}

// A plate: a shallow well, a raised rim with a coloured ring (sub-mesh 1) and a foot ring behind.
MeshPtr PlateMesh() {
    const float R = kPlateRadius;
    const std::vector<ProfilePoint> profile = {
        {0, 0.025f, 0},          {R * 0.58f, 0.025f, 0},  {R * 0.8f, 0.075f, 1}, {R * 0.88f, 0.09f, 0},
        {R * 0.96f, 0.1f, 0},    {R, 0.085f, 0},          {R, 0.05f, 0},         {R * 0.8f, 0.f, 0},
        {R * 0.48f, -0.035f, 0}, {R * 0.45f, -0.055f, 0}, {0, -0.055f, 0},
    };
    MeshBuilder b("Plate");
    Lathe(b, profile, 32, FacingRunner, Vec3(0));
    return b.Finish();
}

// A glass with a thick foot: walls in sub-mesh 0, the lip in 1 and a vertical glint in 2 on the side
// that faces the camera.
MeshPtr GlassMesh(const GlassShape& g) {
    const float wall = 0.035f, floor = 0.09f;
    const std::vector<ProfilePoint> profile = {
        {0, floor, 0},
        {g.RadiusAt(floor) - wall, floor, 0},
        {g.lip - wall, g.height, 1},
        {g.lip, g.height, 0},
        {g.foot, 0, 0},
        {0, 0, 0},
    };
    MeshBuilder b("Glass");
    Lathe(b, profile, 28, Upright, {0, kGlassBase, 0}, [](size_t piece, float angle, int sub) {
        const float deg = angle * math::kRad2Deg;
        return piece == 3 && deg > 212 && deg < 250 ? 2 : sub;  // the outer wall, front left
    });
    return b.Finish();
}

// A film over the lower part of a glass's outer wall.
MeshPtr GlassFilmMesh(const GlassShape& g) {
    const float top = g.height * 0.62f, bottom = 0.03f, off = 0.012f;
    MeshBuilder b("GlassFilm");
    Lathe(b, {{g.RadiusAt(top) + off, top, 0}, {g.RadiusAt(bottom) + off, bottom, 0}}, 28, Upright,
          {0, kGlassBase, 0});
    return b.Finish();
}

// The belt: a slab whose texture coordinate u grows along +z so that the stripes, scrolled the way the
// runner scrolls band textures, travel with the dishes at `bandSpeed`.
MeshPtr BeltMesh(float width, float thickness, float length, float bandSpeed) {
    // The runner moves the offset by -0.5 a second; the pattern repeats 4 times per unit of u.
    const float uPerMetre = 0.5f / bandSpeed;
    MeshBuilder b("Belt");
    const Vec3 h{width * 0.5f, thickness * 0.5f, length * 0.5f};
    auto u = [&](float z) { return (z + h.z) * uPerMetre; };
    auto face = [&](Vec3 n, Vec3 c0, Vec3 c1, Vec3 c2, Vec3 c3) {
        b.Quad(0, b.Vertex(c0, n, {u(c0.z), 0}), b.Vertex(c1, n, {u(c1.z), 0}), b.Vertex(c2, n, {u(c2.z), 0}),
               b.Vertex(c3, n, {u(c3.z), 0}));
    };
    face({0, 1, 0}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    face({0, -1, 0}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});
    face({1, 0, 0}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});
    face({-1, 0, 0}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});
    face({0, 0, 1}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    face({0, 0, -1}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z});
    return b.Finish();
}

// ---- Track places ----

TrackPlace At(const SplinePath& path, float d, float x) {
    return level::Track(path).At(d, x);
}

// Meshes and materials that every dish of the level shares.
struct DishLooks {
    MeshPtr plate = PlateMesh();
    std::array<MeshPtr, DirtyObjectController::kGlassKinds> glasses{};
    std::array<MeshPtr, DirtyObjectController::kGlassKinds> films{};
    std::vector<MaterialPtr> plateMaterials = {Mat("Porcelain", kPorcelain),
                                               Mat("PlateAccent", kPlateAccent)};
    std::vector<MaterialPtr> glassMaterials = {Mat("Glass", kGlass), Mat("GlassRim", kGlassRim),
                                               Mat("GlassShine", kGlassShine)};
    DishLooks() {
        // Glazed porcelain and glass catch the light.
        plateMaterials[0]->gloss = 0.5f;
        for (const MaterialPtr& m : glassMaterials) m->gloss = 0.85f;
        for (size_t i = 0; i < kGlasses.size(); ++i) {
            glasses[i] = GlassMesh(kGlasses[i]);
            films[i] = GlassFilmMesh(kGlasses[i]);
        }
    }
};

// A checked layout entry.
struct CheckedDish {
    DishType kind = DishType::plate;
    DirtType dirt = DirtType::alpha;
    int index = 0;  // glass kind 0..3
};

std::optional<CheckedDish> Check(const LevelLayout& layout, size_t i) {
    const LevelLayout::Dish& dish = layout.dishes[i];
    const std::string where = layout.file + ": dishes[" + std::to_string(i) + "]: ";
    CheckedDish checked;
    if (dish.side != -1 && dish.side != 1) {
        LogError(where + "side " + std::to_string(dish.side) +
                 " is neither -1 (left) nor 1 (right); the dish is skipped");
        return std::nullopt;
    }
    if (dish.kind == "plate") {
        checked.kind = DishType::plate;
    } else if (dish.kind == "glass") {
        checked.kind = DishType::glass;
        if (dish.glass < 1 || dish.glass > DirtyObjectController::kGlassKinds) {
            LogError(where + "glass " + std::to_string(dish.glass) +
                     " is not a glass kind (1 to 4); the dish is skipped");
            return std::nullopt;
        }
        checked.index = dish.glass - 1;
    } else {
        LogError(where + "kind \"" + dish.kind + "\" is not a dish (plate or glass); the dish is skipped");
        return std::nullopt;
    }
    std::optional<DirtType> dirt = DirtOf(dish.dirt);
    if (!dirt) {
        LogError(where + "dirt \"" + dish.dirt +
                 "\" is not a dirt type (alpha, solid, both, dirt, dirt_1); the dish is skipped");
        return std::nullopt;
    }
    checked.dirt = *dirt;
    return checked;
}

// ---- Dirt ----

// Film and lump spots on a plate's face, in its local x and y.
struct Spot {
    float x, y, w, h;
};
constexpr std::array<Spot, 3> kPlateFilms = {{
    {0.02f, -0.04f, 0.82f, 0.68f},
    {0.2f, 0.2f, 0.36f, 0.26f},
    {-0.2f, -0.26f, 0.42f, 0.18f},
}};
constexpr std::array<Spot, 6> kPlateLumps = {{
    {-0.22f, 0.14f, 0.2f, 0.16f},
    {0.2f, 0.22f, 0.16f, 0.14f},
    {0.06f, -0.14f, 0.22f, 0.18f},
    {-0.12f, -0.32f, 0.15f, 0.13f},
    {0.32f, -0.08f, 0.17f, 0.15f},
    {-0.34f, -0.06f, 0.14f, 0.12f},
}};

// How many lumps, and the inspector `count`: solid dishes lose three on the first hit and the rest on
// the next, so one-hit dishes carry only three; with both dirts the lumps go off over the hits.
struct LumpPlan {
    int lumps = 0;
    int count = 0;
};
LumpPlan PlanLumps(DirtType dirt, int cleaningCount) {
    const int hits = std::max(cleaningCount, 1);
    switch (dirt) {
        case DirtType::alpha:
            return {0, 0};
        case DirtType::solid:
            return {hits == 1 ? 3 : 5, 0};
        case DirtType::both: {
            const int lumps = std::clamp(hits, 3, static_cast<int>(kPlateLumps.size()));
            return {lumps, (lumps + hits - 1) / hits};
        }
    }
    return {};
}

GameObject* AddFilm(Transform* dish, const std::string& name, Vec3 pos, Vec3 scale, Color c,
                    MeshPtr mesh = nullptr) {
    GameObject* film = Part(name, dish, pos, scale, c, PrimitiveMesh::Sphere);
    if (mesh) film->GetComponent<MeshRenderer>()->sharedMesh = std::move(mesh);
    return film;
}

GameObject* AddLump(Transform* dish, Vec3 pos, Vec3 scale, Color c) {
    GameObject* lump = Part("Lump", dish, pos, scale, c, PrimitiveMesh::Sphere);
    auto* body = lump->AddComponent<Rigidbody>();
    body->isKinematic = true;  // stuck until a hit knocks it off
    body->useGravity = true;
    body->mass = 0.08f;  // light, so the knock sends it flying towards the runner
    return lump;
}

// Puts a dirt part on the face of a leaning plate.
void OnPlateFace(GameObject* part) {
    Transform* t = part->transform();
    t->SetLocalPosition(PlateLean() * t->localPosition());
    t->SetLocalRotation(PlateLean());
}

void AddPlateDirt(Transform* dish, DirtType dirt, const LumpPlan& plan) {
    const DirtLook checked = LookOf(dirt);
    if (dirt != DirtType::solid)
        for (size_t i = 0; i < kPlateFilms.size(); ++i) {
            const Spot& s = kPlateFilms[i];
            OnPlateFace(AddFilm(dish, "Film", {s.x, s.y, -0.045f - 0.004f * static_cast<float>(i)},
                                {s.w, s.h, 0.02f}, checked.films[std::min<size_t>(i, 1)]));
        }
    for (int i = 0; i < plan.lumps; ++i) {
        const Spot& s = kPlateLumps[static_cast<size_t>(i) % kPlateLumps.size()];
        OnPlateFace(AddLump(dish, {s.x, s.y, -0.08f}, {s.w, s.h, 0.1f},
                            checked.lumps[static_cast<size_t>(i) % checked.lumps.size()]));
    }
}

void AddGlassDirt(Transform* dish, const DishLooks& looks, int index, DirtType dirt, const LumpPlan& plan) {
    const DirtLook checked = LookOf(dirt);
    const GlassShape& g = kGlasses[static_cast<size_t>(index)];
    if (dirt != DirtType::solid) {
        AddFilm(dish, "Film", Vec3(0), Vec3(1), checked.films[0], looks.films[static_cast<size_t>(index)]);
        // A ring of dried drink inside, just under the lip.
        const float y = g.height * 0.78f;
        AddFilm(dish, "Ring", {0, kGlassBase + y, 0},
                {2 * g.RadiusAt(y) - 0.06f, 0.05f, 2 * g.RadiusAt(y) - 0.06f}, checked.films[1]);
    }
    for (int i = 0; i < plan.lumps; ++i) {
        const float y = g.height * (0.22f + 0.5f * static_cast<float>((i * 3) % 5) / 4.f);
        const float a =
            (252.f + 18.f * static_cast<float>(i % 3) - 6.f * static_cast<float>(i / 3)) * math::kDeg2Rad;
        const float r = g.RadiusAt(y) + 0.03f;
        AddLump(dish, {r * std::cos(a), kGlassBase + y, r * std::sin(a)}, {0.13f, 0.11f, 0.09f},
                checked.lumps[static_cast<size_t>(i) % checked.lumps.size()]);
    }
}

// ---- Dishes ----

float DishTop(const CheckedDish& checked) {
    return checked.kind == DishType::plate ? kPlateRadius
                                           : kGlassBase + kGlasses[static_cast<size_t>(checked.index)].height;
}

// The little table a dish waits on beside the track.
void BuildStand(Transform* parent, const TrackPlace& place, const CheckedDish& checked) {
    GameObject* stand = GameObject::Create("DishStand", parent);
    stand->transform()->SetPositionAndRotation(place.position, place.rotation);
    const float top = kStandTop;
    Part("Top", stand->transform(), {0, top - 0.05f, 0}, {1.2f, 0.1f, 0.8f}, kStand, PrimitiveMesh::Cylinder);
    Part("Leg", stand->transform(), {0, (top + kGroundY) * 0.5f, 0}, {0.22f, top - kGroundY, 0.22f},
         kStandLeg, PrimitiveMesh::Cylinder);
    if (checked.kind == DishType::plate)  // a ledge in front that keeps the plate on its edge
        Part("Ledge", stand->transform(), {0, top + 0.05f, -0.34f}, {0.8f, 0.1f, 0.08f}, kStandLeg);
}

Ref<DirtyObjectController> BuildDish(Transform* parent, const LevelLayout::Dish& entry,
                                     const CheckedDish& checked, const TrackPlace& place, int side,
                                     float across, const DishLooks& looks,
                                     const std::shared_ptr<FloatVariable>& bandSpeed) {
    const bool plate = checked.kind == DishType::plate;
    GameObject* dish = GameObject::Create(plate ? "DirtyPlate" : "DirtyGlass", parent);
    dish->SetTag("Plate");
    const float lift = plate ? kStandTop + kPlateRadius : kStandTop - kGlassBase;
    dish->transform()->SetPositionAndRotation(place.position + Vec3{0, lift, 0}, place.rotation);

    auto* renderer = dish->AddComponent<MeshRenderer>();
    renderer->sharedMesh = plate ? looks.plate : looks.glasses[static_cast<size_t>(checked.index)];
    renderer->SetSharedMaterials(plate ? looks.plateMaterials : looks.glassMaterials);
    auto* body = dish->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    // From the dish in across the lanes the blobs fly in, from the stand up to above the runner.
    const float outer = across + 0.75f;
    const float bottom = 0.05f;
    Trigger(dish, {outer - kBlobLane, kBlobReach - bottom, 0.8f},
            {-static_cast<float>(side) * (across - (outer + kBlobLane) * 0.5f),
             (kBlobReach + bottom) * 0.5f - lift, 0});

    const LumpPlan plan = PlanLumps(checked.dirt, entry.cleaningCount);
    if (plate)
        AddPlateDirt(dish->transform(), checked.dirt, plan);
    else
        AddGlassDirt(dish->transform(), looks, checked.index, checked.dirt, plan);

    // The last two children: the progress bar and the effect of the finished dish.
    const float top = DishTop(checked);
    Bar bar = MakeBar("Slider", dish->transform(), {0, top + 0.3f, -0.15f}, {1.3f, 0.22f}, kBarFill);
    GameObject* sparkle = GameObject::Create("CleanSparkle", dish->transform());
    sparkle->transform()->SetLocalRotation(math::Euler(-90, 0, 0));  // bursts upwards
    Effect(sparkle, Color{1.f, 0.96f, 0.55f, 1}, 28, 3.2f, 0.2f, 0.75f)->look = ParticleSystem::Look::Sparkle;
    // The hit spray stays outside the dish, so it is no dirt part; it waits in front of the dish.
    GameObject* spray = GameObject::Create("CleaningSpray", parent);
    spray->transform()->SetPositionAndRotation(dish->transform()->position() + Vec3{0, 0.2f, 0},
                                               place.rotation * math::Euler(0, 180, 0));
    Effect(spray, Color{0.88f, 0.96f, 1.f, 0.9f}, 14, 2.4f, 0.18f, 0.45f)->look = ParticleSystem::Look::Bubble;

    auto* controller = dish->AddComponent<DirtyObjectController>();
    controller->cleaningCount = entry.cleaningCount;
    controller->dirtType = checked.dirt;
    controller->dishType = checked.kind;
    controller->index = checked.index;
    controller->count = plan.count;
    controller->slider = bar.root;
    controller->particle = sparkle;
    controller->cleaningParticle = spray;
    controller->bandSpeed = bandSpeed;
    return controller;
}

// ---- The band ----

// The crate at the band's end that the clean dishes ride into.
void BuildCrate(Transform* band, float z) {
    GameObject* crate = GameObject::Create("DishCrate", band);
    crate->transform()->SetLocalPosition({0, kDishBandTop - 0.6f, z + 0.95f});
    const float w = 1.7f, d = 1.4f, h = 1.f;
    Part("Bottom", crate->transform(), {0, 0.05f, 0}, {w, 0.1f, d}, kCrate);
    Part("Back", crate->transform(), {0, h * 0.5f, d * 0.5f}, {w, h, 0.1f}, kCrate);
    Part("Front", crate->transform(), {0, 0.3f, -d * 0.5f}, {w, 0.6f, 0.1f}, kCrate);
    for (float x : {-1.f, 1.f})
        Part("Side", crate->transform(), {x * w * 0.5f, h * 0.5f, 0}, {0.1f, h, d}, kCrate);
    Part("Stripe", crate->transform(), {0, 0.42f, -d * 0.5f - 0.06f}, {w, 0.12f, 0.02f}, Color::White());
    Part("Leg", crate->transform(), {0, (kGroundY - crate->transform()->position().y) * 0.5f, 0},
         {0.3f, crate->transform()->position().y - kGroundY, 0.3f}, kBandSteel);
}

// The belt along world +z from `z0` to `z1` at the band's x, with its "DishTrigger" in the crate.
void BuildBand(Transform* parent, float z0, float z1, float stripeSpeed, TrackSide& out) {
    GameObject* band = GameObject::Create("DishBand", parent);
    band->transform()->SetPosition({kDishBandX, 0, 0});
    const float length = z1 - z0, mid = (z0 + z1) * 0.5f, thick = 0.12f;

    GameObject* belt = GameObject::Create("Band", band->transform());
    belt->transform()->SetLocalPosition({0, kDishBandTop - thick * 0.5f, mid});
    auto* renderer = belt->AddComponent<MeshRenderer>();
    renderer->sharedMesh = BeltMesh(kBandWidth, thick, length, stripeSpeed);
    MaterialPtr material = Mat("Band", kBelt);
    material->SetTexture(Material::kBaseMap, "stripes");
    renderer->SetMaterial(material);
    out.bands.emplace_back(belt);

    const float housingTop = kDishBandTop - thick;
    Part("Housing", band->transform(), {0, housingTop - 0.16f, mid},
         {kBandWidth + 0.16f, 0.32f, length + 0.3f}, kBandBody);
    for (float x : {-1.f, 1.f})
        Part("Rail", band->transform(), {x * (kBandWidth * 0.5f + 0.06f), kDishBandTop + 0.03f, mid},
             {0.1f, 0.16f, length + 0.3f}, kBandSteel);
    for (float z : {z0, z1}) {
        GameObject* roller = Part("Roller", band->transform(), {0, kDishBandTop - thick * 0.5f, z},
                                  {0.3f, kBandWidth + 0.1f, 0.3f}, kBandSteel, PrimitiveMesh::Cylinder);
        roller->transform()->SetLocalRotation(math::Euler(0, 0, 90));
    }
    const float legTop = housingTop - 0.32f;
    for (float z = z0 + 0.5f; z < z1; z += 3.5f)
        for (float x : {-1.f, 1.f})
            Part("Leg", band->transform(), {x * kBandWidth * 0.4f, (legTop + kGroundY) * 0.5f, z},
                 {0.12f, legTop - kGroundY, 0.12f}, kBandSteel);

    BuildCrate(band->transform(), z1);
    GameObject* end = GameObject::Create("DishTrigger", band->transform());
    end->SetTag("DishTrigger");
    end->transform()->SetLocalPosition({0, kDishBandTop + 0.8f, z1 + 0.8f});
    Trigger(end, {2.4f, 2.4f, 0.5f}, Vec3(0));
    out.dishTriggers.emplace_back(end);
}

// The band runs straight at a fixed x: warns where the track or a left dish reaches into it.
void CheckClearance(const SplinePath& track, const LevelLayout& layout, size_t i, const TrackPlace& place) {
    const LevelLayout::Dish& dish = layout.dishes[i];
    const float bandEdge = kDishBandX + kBandWidth * 0.5f;
    const float rail = At(track, dish.d, -(layout.trackWidth * 0.5f + kRailWidth)).position.x;
    const float dishEdge = place.position.x - kPlateRadius - 0.05f;
    const float nearest = dish.side < 0 ? std::min(rail, dishEdge) : rail;
    if (nearest >= bandEdge) return;
    LogWarning(layout.file + ": dishes[" + std::to_string(i) + "]: the dish band at x " +
               std::to_string(static_cast<int>(kDishBandX)) + " runs into the track or the dish here (x " +
               NumberText::Format(std::round(nearest * 100) / 100) + "); clean dishes will pass through it");
}

// ---- Stackables ----

Ref<StackableController> BuildStackable(Transform* parent, const LevelLayout::Stackable& s,
                                        const TrackPlace& place) {
    GameObject* root = GameObject::Create("Stackable", parent);
    root->SetTag("Stackable");
    root->transform()->SetPositionAndRotation(place.position, place.rotation);
    Trigger(root, {1.5f, 2.4f, 0.8f}, {0, 1.2f, 0});
    Part("Base", root->transform(), {0, 0.08f, 0}, {1.3f, 0.16f, 1.3f}, kStackBase, PrimitiveMesh::Cylinder);
    Part("Soap", root->transform(), {0, 0.4f, 0}, {0.92f, 0.48f, 0.92f}, kStackSoap, PrimitiveMesh::Cylinder);
    Part("Jar", root->transform(), {0, 0.82f, 0}, {1.04f, 1.32f, 1.04f}, kGlass, PrimitiveMesh::Cylinder);
    Part("Lid", root->transform(), {0, 1.52f, 0}, {1.12f, 0.1f, 1.12f}, Color::White(),
         PrimitiveMesh::Cylinder);
    const std::array<Vec3, 3> bubbles = {Vec3{-0.22f, 0.78f, -0.3f}, Vec3{0.18f, 0.98f, -0.32f},
                                         Vec3{0.02f, 1.2f, -0.3f}};
    for (const Vec3& b : bubbles)
        Part("Bubble", root->transform(), b, Vec3(0.18f), Color{1.f, 1.f, 1.f, 0.7f}, PrimitiveMesh::Sphere);

    Bar bar = MakeBar("StackSlider", root->transform(), {0, 1.95f, -0.1f}, {1.4f, 0.24f}, kStackBar);
    TextLabel* text = WorldText("StackText", root->transform(), {0, 2.45f, -0.1f}, "0", 0.55f, {1.6f, 0.7f});

    auto* stackable = root->AddComponent<StackableController>();
    stackable->isSliderActive = true;
    stackable->isTextActive = true;
    stackable->maxStackCount = static_cast<float>(s.capacity);
    stackable->sliderParent = bar.root->transform();
    stackable->slider = bar.fill;
    stackable->textParent = text->transform();
    stackable->text = text;
    return stackable;
}

void BuildDishes(VariableStore& variables, const SplinePath& track, const LevelLayout& layout,
                 Transform* root, TrackSide& out) {
    if (layout.dishes.empty()) return;
    std::shared_ptr<FloatVariable> bandSpeed = variables.Float("bandSpeed");
    float stripeSpeed = bandSpeed->Value;
    if (!(stripeSpeed > 0)) {
        LogWarning(layout.file + ": bandSpeed is " + NumberText::Format(bandSpeed->Value) +
                   ", not above 0; the clean dishes stay where they land on the band");
        stripeSpeed = 1;
    }
    GameObject* holder = GameObject::Create("Dishes", root);
    DishLooks looks;
    const float across = layout.trackWidth * 0.5f + kRailWidth + kDishGap;
    float z0 = 0, z1 = 0;
    for (size_t i = 0; i < layout.dishes.size(); ++i) {
        const LevelLayout::Dish& entry = layout.dishes[i];
        std::optional<CheckedDish> checked = Check(layout, i);
        if (!checked) continue;
        const TrackPlace place = At(track, entry.d, static_cast<float>(entry.side) * across);
        CheckClearance(track, layout, i, place);
        BuildStand(holder->transform(), place, *checked);
        out.dishes.push_back(
            BuildDish(holder->transform(), entry, *checked, place, entry.side, across, looks, bandSpeed));
        const float z = place.position.z;
        z0 = out.dishes.size() == 1 ? z : std::min(z0, z);
        z1 = out.dishes.size() == 1 ? z : std::max(z1, z);
    }
    if (out.dishes.empty()) return;
    BuildBand(root, z0 - kBandLeadIn, z1 + kBandRunOut, stripeSpeed, out);
}

void BuildStackables(const SplinePath& track, const LevelLayout& layout, Transform* root, TrackSide& out) {
    if (layout.stackables.empty()) return;
    GameObject* holder = GameObject::Create("Stackables", root);
    for (const LevelLayout::Stackable& s : layout.stackables)
        out.stackables.push_back(BuildStackable(holder->transform(), s, At(track, s.d, s.x)));
}

}  // namespace

TrackSide BuildTrackSide(VariableStore& variables, const SplinePath& track, const LevelLayout& layout) {
    TrackSide side;
    if (layout.dishes.empty() && layout.stackables.empty()) return side;
    GameObject* root = GameObject::Create("TrackSide");
    BuildDishes(variables, track, layout, root->transform(), side);
    BuildStackables(track, layout, root->transform(), side);
    return side;
}

}  // namespace suds::content
