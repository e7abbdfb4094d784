// Audio data.
#include "engine/audio/AudioSystem.h"

namespace suds {
void AudioSystem::Update(float) {}
}  // namespace suds
