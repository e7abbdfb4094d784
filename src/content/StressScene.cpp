// The stress scene: a long track of shapes seen from a runner's camera, with labels and particles.
#include "content/StressScene.h"

#include <string>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace suds::content {
namespace {

// The shared pointer is only moved on to the renderer, so shapes that pass the same pointer use
// one Material between them.
GameObject* Shape(const std::string& name, PrimitiveMesh mesh, Vec3 pos, Vec3 scale, MaterialPtr mat) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(pos);
    o->transform()->SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(std::move(mat));
    return o;
}

}  // namespace

void BuildStressScene(Scene&, const StressCounts& counts) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->sky = true;
    cam->transform()->SetPosition({0, 6, -8});
    cam->transform()->SetEulerAngles({28, 0, 0});

    const Color palette[4] = {
        {0.9f, 0.35f, 0.3f}, {0.3f, 0.7f, 0.4f}, {0.95f, 0.8f, 0.3f}, {0.4f, 0.5f, 0.9f}};
    // Made once before the loop, so however many cubes there are, they use five materials: these
    // four and the striped band.
    std::vector<MaterialPtr> solids;
    for (int i = 0; i < 4; ++i)
        solids.push_back(std::make_shared<Material>("Solid" + std::to_string(i), palette[i]));
    auto band = std::make_shared<Material>("Band", Color{0.8f, 0.8f, 0.85f});
    band->striped = true;

    // Rows of five cubes along the track, most of them in view from the runner's camera.
    for (int i = 0; i < counts.opaqueCubes; ++i) {
        // Integer division gives the row, the remainder the place in it: cube 7 is in row 1, place
        // 2, so z is 0.6 and x is 0. Places run from x -2.2 to 2.2, and the default 2000 cubes
        // make 400 rows, the last at z 239.4.
        float z = static_cast<float>(i / 5) * 0.6f;
        float x = static_cast<float>(i % 5) * 1.1f - 2.2f;
        // Cubes 0, 7, 14 and so on are striped; the others take a solid by i % 4, so cube 6 gets
        // solid 2.
        Shape("Cube" + std::to_string(i), PrimitiveMesh::Cube, {x, 0, z}, {0.9f, 0.3f, 0.5f},
              i % 7 == 0 ? band : solids[static_cast<size_t>(i % 4)]);
    }
    for (int i = 0; i < counts.transparentSpheres; ++i) {
        // Each sphere gets a material of its own, unlike the cubes, so the default 300 spheres
        // bring 300 materials.
        auto glass = std::make_shared<Material>("Bubble", Color{0.6f, 0.85f, 1.f, 0.45f});
        glass->transparent = true;
        float z = static_cast<float>(i) * 0.5f;
        float x = static_cast<float>(i % 3) * 1.6f - 1.6f;
        Shape("Bubble" + std::to_string(i), PrimitiveMesh::Sphere, {x, 0.9f, z}, Vec3(0.7f), glass);
    }

    GameObject* fx = GameObject::Create("Sparkles");
    fx->transform()->SetPosition({0, 1, 4});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->maxParticles = counts.particles;
    ps->startLifetime = 2.f;
    // Reads startLifetime back, so that must be set first. For 100 particles living 2 seconds the
    // rate is 50 a second, which settles at 50 * 2 = 100 alive, just the cap.
    ps->emissionRate = static_cast<float>(counts.particles) / ps->startLifetime;
    ps->startColor = {1.f, 0.95f, 0.6f, 0.9f};
    ps->coneAngle = 60.f;
    ps->startSpeed = 1.f;
    ps->playOnAwake = true;

    for (int i = 0; i < counts.labels; ++i) {
        GameObject* o = GameObject::Create("Label" + std::to_string(i));
        // Labels alternate between x -1.5 and 1.5, each 2 units further on: label 3 is at x 1.5, z
        // 6 and reads "+15 Gate".
        o->transform()->SetPosition(
            {static_cast<float>(i % 2) * 3.f - 1.5f, 1.6f, static_cast<float>(i) * 2.f});
        auto* l = o->AddComponent<TextLabel>();
        l->text = "+" + std::to_string(i * 5) + " Gate";
        l->fontSize = 0.5f;
        l->rectSize = {3, 0.8f};
        // Even labels turn to the camera and odd ones do not, so the scene holds both kinds.
        l->faceCamera = i % 2 == 0;
    }

    GameObject* canvasObj = GameObject::Create("HUD");
    canvasObj->AddComponent<Canvas>();
    GameObject* bar = GameObject::Create("LevelBar", canvasObj->transform());
    auto* rt = bar->AddComponent<RectTransform>();
    rt->AnchorTo({0.5f, 1.f}, {0, -80});
    rt->SetSizeDelta({700, 60});
    auto* img = bar->AddComponent<Image>();
    img->color = {0.2f, 0.2f, 0.25f, 0.8f};
    img->SetPicture("progress_bar");
    GameObject* levelText = GameObject::Create("LevelText", bar->transform());
    auto* lrt = levelText->AddComponent<RectTransform>();
    lrt->StretchToParent();
    auto* label = levelText->AddComponent<TextLabel>();
    label->text = "Level 12";
    label->fontSize = 40;
}

}  // namespace suds::content
