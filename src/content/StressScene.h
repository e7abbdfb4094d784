// A scene as heavy as the heaviest runner level, for measuring how fast the front end draws.
#pragma once

#include <string>

namespace suds {
class Scene;
}

namespace suds::content {

struct StressCounts {
    int opaqueCubes = 2000;
    int transparentSpheres = 300;
    int particles = 100;
    int labels = 30;
};

inline constexpr const char* kStressSceneName = "DesktopStress";

// Fills `scene` with a camera, a track of opaque cubes, transparent spheres, a particle system that
// keeps `particles` alive, world-space labels and a small screen-space HUD.
void BuildStressScene(Scene& scene, const StressCounts& counts = {});

}  // namespace suds::content
