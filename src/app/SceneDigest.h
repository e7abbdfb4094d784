// A hash of the game's state, so a replay can be checked against its recording.
#pragma once

#include <cstdint>
#include <string>

namespace suds {
class Engine;
}

namespace suds::app {

// In scene order (active scene, then the surviving objects), every live object's name, active
// flags, world position and rotation, and its components' enabled flags, the texts of its labels
// and input fields and whether its buttons and fields take input; then every preference (key,
// type and value) and the frame count. Equal runs give equal digests bit for bit; a run that ends
// on another level, with other money or other panel texts does not.
uint64_t SceneDigest(Engine& engine);

// 16 lowercase hex digits.
std::string FormatDigest(uint64_t digest);

}  // namespace suds::app
