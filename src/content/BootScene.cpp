// The boot scene's objects and its three small behaviours.
#include "content/BootScene.h"

#include <array>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace suds::content {

namespace {

// Sets up a small scene of coloured primitives and drives it by taps. BuildBootScene runs when the
// registered scene is built and leaves a BootTapController holding the spinner. A tap goes from
// that controller's Update to Recolour, then through HitFloor to SpawnCube. A dropped cube moves
// itself in BounceController::FixedUpdate with the constants below, without a Rigidbody, against a
// floor at y = 0 and four walls.
constexpr float kGravity = 9.81f;
constexpr float kRestitution = 0.6f;
constexpr float kFloorFriction = 0.9f;  // horizontal speed kept per bounce
constexpr float kRestSpeed = 0.4f;      // below this a bounce ends and the cube rests
constexpr float kDropHeight = 4.f;

// The scene's fixed objects use indices 0, 1 and 3, so a palette of fewer than four colours turns
// the pillar white.
constexpr std::array<Color, 5> kPalette = {
    Color{0.95f, 0.55f, 0.2f}, Color{0.35f, 0.75f, 0.95f}, Color{0.95f, 0.85f, 0.3f},
    Color{0.6f, 0.85f, 0.45f}, Color{0.85f, 0.45f, 0.75f},
};

Color PaletteColour(int index) {
    if (index < 0 || index >= static_cast<int>(kPalette.size())) {
        LogWarning("Boot scene: colour index " + std::to_string(index) + " is out of range");
        return Color::White();
    }
    return kPalette[static_cast<size_t>(index)];
}

void BuildBootScene(Scene&) {
    GameObject* cameraObj = GameObject::Create("Main Camera");
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<Camera>();
    cameraObj->transform()->SetPosition({0, 6, -9});
    cameraObj->transform()->LookAt({0, 0.5f, 0});

    CreatePrimitive("Floor", PrimitiveMesh::Plane, {0, 0, 0}, {8, 1, 8}, Color{0.82f, 0.84f, 0.88f});
    GameObject* spinner =
        CreatePrimitive("Spinner", PrimitiveMesh::Cube, {0, 1, 0}, {1, 1, 1}, PaletteColour(0));
    spinner->AddComponent<SpinController>();
    CreatePrimitive("Ball", PrimitiveMesh::Sphere, {-2, 0.5f, 1}, {1, 1, 1}, PaletteColour(1));
    CreatePrimitive("Pillar", PrimitiveMesh::Cylinder, {2, 0.75f, 1}, {0.8f, 1.5f, 0.8f}, PaletteColour(3));

    GameObject* controller = GameObject::Create("Boot");
    controller->AddComponent<BootTapController>()->spinner = spinner;
}

// Where a ray meets the floor plane y = 0; false when it points away from it.
bool HitFloor(const Ray& ray, Vec3& hit) {
    // Refusing level and rising rays also keeps the division below away from zero. From a height
    // of 6, a direction.y of -0.6 gives a distance of 10.
    if (ray.direction.y > -1e-4f) return false;
    const float distance = -ray.origin.y / ray.direction.y;
    hit = ray.GetPoint(distance);
    return true;
}

}  // namespace

void RegisterBootScene(Engine& engine) {
    engine.scenes.RegisterDeveloperScene(kBootSceneName, BuildBootScene);
}

void SpinController::Update() {
    transform()->Rotate({0, degreesPerSecond * GetTime().deltaTime, 0}, true);
}

// Velocity takes gravity before it moves the cube, so the order of these steps is part of how the
// bounce behaves.
void BounceController::FixedUpdate() {
    const float dt = GetTime().deltaTime;
    Vec3 p = transform()->position();
    velocity.y -= kGravity * dt;
    p += velocity * dt;
    // The position is the cube's centre, so it touches the floor at halfSize. Landing at speed 8
    // sends it up at 4.8. A resting cube still gains a little fall speed every step, 0.196 at a
    // 0.02 s step, and this branch puts it back and zeroes it again.
    if (p.y < halfSize) {
        p.y = halfSize;
        velocity.y = -velocity.y * kRestitution;
        velocity.x *= kFloorFriction;
        velocity.z *= kFloorFriction;
        if (velocity.y < kRestSpeed) {
            velocity = {0, 0, 0};
            spinDegreesPerSecond = {0, 0, 0};
        }
    }
    // Axes 0 and 2 are x and z. With the defaults the centre may reach 3.25; clamping it there
    // stops the next step from finding it still outside and flipping the velocity back.
    for (int axis : {0, 2}) {
        if (p[axis] > penHalfWidth - halfSize || p[axis] < -penHalfWidth + halfSize) {
            p[axis] = math::Clamp(p[axis], -penHalfWidth + halfSize, penHalfWidth - halfSize);
            velocity[axis] = -velocity[axis];
        }
    }
    transform()->SetPosition(p);
    if (spinDegreesPerSecond != Vec3(0)) transform()->Rotate(spinDegreesPerSecond * dt);
}

// The recolouring comes first, so it happens even when there is no camera to aim with.
void BootTapController::Update() {
    if (!GetInput().GetPointerDown()) return;
    Recolour();
    Camera* camera = Camera::main();
    if (!camera) {
        LogWarning("Boot scene: no main camera, the tap drops no cube");
        return;
    }
    Vec3 hit{0, 0, 0};
    // A tap that misses the floor, such as one above the horizon, drops its cube at the centre.
    if (!HitFloor(camera->ScreenPointToRay(GetInput().PointerPosition()), hit)) hit = {0, 0, 0};
    SpawnCube(hit);
}

void BootTapController::Recolour() {
    colourIndex_ = (colourIndex_ + 1) % static_cast<int>(kPalette.size());
    GameObject* target = spinner.Get();
    if (!target) return;
    if (auto* renderer = target->GetComponent<MeshRenderer>())
        renderer->material()->color = PaletteColour(colourIndex_);
}

void BootTapController::SpawnCube(const Vec3& floorPoint) {
    // Makes room before adding: at 12 cubes one goes and the new one brings the count back to 12.
    // The front is the oldest, as new cubes join at the back. The empty test ends the loop when
    // maxCubes is 0 or less.
    while (!cubes_.empty() && static_cast<int>(cubes_.size()) >= maxCubes) {
        if (GameObject* oldest = cubes_.front().Get()) Destroy(oldest);
        cubes_.pop_front();
    }
    Random& random = GetRandom();
    const float limit = 3.f;
    const Vec3 start{math::Clamp(floorPoint.x, -limit, limit), kDropHeight,
                     math::Clamp(floorPoint.z, -limit, limit)};
    const int colour = random.Range(0, static_cast<int>(kPalette.size()));
    GameObject* cube = CreatePrimitive("Cube " + std::to_string(++cubesSpawned), PrimitiveMesh::Cube, start,
                                       {0.5f, 0.5f, 0.5f}, PaletteColour(colour));
    auto* bounce = cube->AddComponent<BounceController>();
    // Braced values are evaluated left to right, so the draws keep a fixed order after the
    // colour's. Reordering them changes the cubes that a given random sequence produces.
    bounce->velocity = {random.Range(-1.5f, 1.5f), random.Range(0.f, 2.f), random.Range(-1.5f, 1.5f)};
    bounce->spinDegreesPerSecond = {random.Range(-180.f, 180.f), random.Range(-180.f, 180.f), 0};
    cubes_.emplace_back(cube);
}

}  // namespace suds::content
