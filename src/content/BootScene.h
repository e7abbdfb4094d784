// The boot scene: a few coloured primitives under a camera, and taps that drop bouncing cubes.
#pragma once

#include <deque>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace suds {
class Engine;
class GameObject;
}  // namespace suds

namespace suds::content {

inline constexpr const char* kBootSceneName = "Boot";

// Registers "Boot" with the engine's scene list.
void RegisterBootScene(Engine& engine);

// Turns its object about the world up axis at a steady rate.
class SpinController : public ComponentT<SpinController> {
public:
    float degreesPerSecond = 30.f;
    void Update() override;
};

// A cube that falls, bounces on the floor and off the pen's walls, and settles.
class BounceController : public ComponentT<BounceController> {
public:
    Vec3 velocity{0, 0, 0};
    Vec3 spinDegreesPerSecond{0, 0, 0};
    float halfSize = 0.25f;
    float penHalfWidth = 3.5f;
    void FixedUpdate() override;
};

// Reads taps: each one recolours the spinning cube and drops a cube where the tap meets the floor.
class BootTapController : public ComponentT<BootTapController> {
public:
    Ref<GameObject> spinner;
    int maxCubes = 12;  // the oldest goes when a tap would exceed this
    int cubesSpawned = 0;
    void Update() override;

private:
    void SpawnCube(const Vec3& floorPoint);
    void Recolour();
    std::deque<Ref<GameObject>> cubes_;
    int colourIndex_ = 0;
};

}  // namespace suds::content
