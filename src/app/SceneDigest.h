// A hash of the scene state, so a replay can be checked against its recording.
#pragma once

#include <cstdint>
#include <string>

namespace suds {
class Engine;
}

namespace suds::app {

// Every live object's name, active flag, world position and rotation in scene order (active scene,
// then the surviving objects), plus the frame count. Equal runs give equal digests bit for bit.
uint64_t SceneDigest(const Engine& engine);

// 16 lowercase hex digits.
std::string FormatDigest(uint64_t digest);

}  // namespace suds::app
